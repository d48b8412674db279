/*
 * Returns the cartridge's S-DD1 only when the chip record says S-DD1, otherwise null.
 */
#include "machine/cart.h"

Sdd1State* cart_sdd1(const CartChip* cart) {
    return (cart != nullptr && cart->chip_type == SDD1_CHIP_TYPE) ? cart->sdd1 : nullptr;
}
