// Script instructions that act on the player: position, facing and pose, the buttons, what the
// player holds, the action state, the tool in hand and the stamina.
#include "game/farm/stamina.h"
#include "game/farm/tool.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_USE_TOOL = 0xC6B4, SITE_STAMINA = 0xC6D2;

constexpr u16 PLAYER_CARRIES = 0x0002;       // w_player_flags bit 1: an item is carried
constexpr u16 PLAYER_POSE_SET = 0x2000;      // bit 13: the pose was set from outside
constexpr u16 PLAYER_INPUT_HELD = 0x4000;    // bit 14
constexpr u16 ACTION_HOLD_ITEM = 4, ACTION_GIVING = 5, ACTION_TOOL = 10, ACTION_28 = 28;
constexpr u16 SPRITE_ATTR_SHIFT = 6;         // an attribute operand times 64 is the sprite's flag word

// Sets `set` before it masks out `clear`, so a bit named in both ends up cleared.
void ascr_player_flags(u8* wram, CpuRegs* cpu, u16 set, u16 clear) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>((dp_rd16(wram, cpu, w_player_flags) | set) & ~clear));
}

// Past the opcode, w_player_action = `action`.
void ascr_player_action(u8* wram, CpuRegs* cpu, u16 action) {
    ascr_skip1(wram, cpu);
    dp_wr16(wram, cpu, w_player_action, action);
}

}  // namespace

// Operands are a word x and then a word y, 5 bytes with the opcode. Each is stored both as the
// entry point and as the player's position.
void ascr_op_player_place(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u16 x = ascr_take_word(wram, cpu);
    wram_wr16(wram, w_entry_x, x);
    dp_wr16(wram, cpu, w_player_x, x);
    const u16 y = ascr_take_word(wram, cpu);
    wram_wr16(wram, w_entry_y, y);
    dp_wr16(wram, cpu, w_player_y, y);
}

// The single byte operand (2 bytes with the opcode) becomes the facing, the direction and the
// animation number at once.
void ascr_op_player_face(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u16 facing = ascr_take_byte(wram, cpu);
    dp_wr16(wram, cpu, w_player_facing, facing);
    wram_wr16(wram, w_player_dir, facing);
    wram_wr16(wram, w_player_anim, facing);
}

void ascr_op_player_anim(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr16(wram, w_player_anim, ascr_take_word(wram, cpu));
    // The byte is shifted, not masked: operand 3 gives the flag word 0x00C0, and the byte's 8 bits
    // land in bits 6 to 13.
    wram_wr16(wram, w_player_sprite_flags, static_cast<u16>(ascr_take_byte(wram, cpu) << SPRITE_ATTR_SHIFT));
    ascr_player_flags(wram, cpu, PLAYER_POSE_SET, 0);
}

void ascr_op_input_hold(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_player_flags(wram, cpu, PLAYER_INPUT_HELD, 0);
}

// Clears the held bit and zeroes the pad word and frame count that ascr_press_buttons fills,
// whatever they held.
void ascr_op_input_release(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_player_flags(wram, cpu, 0, PLAYER_INPUT_HELD);
    wram_wr16(wram, w_script_pad, 0);
    wram_wr16(wram, w_script_pad_frames, 0);
}

void ascr_op_press_buttons(u8* wram, CpuRegs* cpu) {
    ascr_press_buttons(wram, cpu, false);
}

// Same as ascr_op_press_buttons, but the pad also gets the mask at index 4 of the pad mask table.
void ascr_op_press_buttons_ext(u8* wram, CpuRegs* cpu) {
    ascr_press_buttons(wram, cpu, true);
}

// Unlike ascr_op_hold_item, this sets the carry bit and leaves w_player_action as it was.
void ascr_op_carry_item(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_item_carried, ascr_take_byte(wram, cpu));
    ascr_player_flags(wram, cpu, PLAYER_CARRIES, 0);
}

// Stores the item like ascr_op_carry_item, but sets action 4 instead of the carry bit.
void ascr_op_hold_item(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_item_carried, ascr_take_byte(wram, cpu));
    dp_wr16(wram, cpu, w_player_action, ACTION_HOLD_ITEM);
}

void ascr_op_player_state5(u8* wram, CpuRegs* cpu) {
    ascr_player_action(wram, cpu, ACTION_GIVING);
}

void ascr_op_player_state28(u8* wram, CpuRegs* cpu) {
    ascr_player_action(wram, cpu, ACTION_28);
}

void ascr_op_use_tool(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    // With an empty hand only the opcode is consumed, and the action is left unchanged.
    if (wram_rd8(wram, w_tool_hand) == 0) return;
    // The action word already holds 10 when tool_start_use is called.
    dp_wr16(wram, cpu, w_player_action, ACTION_TOOL);
    rc_call_long(wram, cpu, SITE_USE_TOOL, TOOL_BANK, tool_start_use);
}

void ascr_op_stamina(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    // The operand byte is taken as signed: 0xFB passes -5 and 0x05 passes 5.
    stamina_change_by(wram, cpu, SITE_STAMINA, static_cast<i8>(ascr_take_byte(wram, cpu)));
}
