// Gamepads over SDL2's game-controller interface.
#include <cstdio>

#include "host/platform/plat_input.h"
#include "host/platform/plat_sdl.h"

// A PlatPad handle is the SDL_GameController pointer itself, cast back here.
static SDL_GameController* sdl(PlatPad* p) {
    return reinterpret_cast<SDL_GameController*>(p);
}

// Pad ids are the platform's instance ids plus 1, so that 0 can mean none.
static u32 plat_pad_id_of(SDL_JoystickID instance) {
    // Example: instance 0 gives id 1, and a negative (failed) instance gives 0.
    return instance >= 0 ? static_cast<u32>(instance) + 1 : 0;
}
static SDL_JoystickID plat_pad_instance_of(u32 id) {
    // The inverse of plat_pad_id_of: id 0 gives -1, which matches no device.
    return static_cast<SDL_JoystickID>(id) - 1;
}

// The device indexes of the joysticks that are gamepads, in order; the n-th gamepad's index.
static int plat_pad_device_index(i32 n) {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return -1;
    const int joysticks = api->SDL_NumJoysticks();
    for (int i = 0, seen = 0; i < joysticks; ++i) {
        if (!api->SDL_IsGameController(i)) continue;
        if (seen++ == n) return i;
    }
    return -1;
}

i32 plat_pad_count() {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return 0;
    const int joysticks = api->SDL_NumJoysticks();
    i32 count = 0;
    for (int i = 0; i < joysticks; ++i)
        if (api->SDL_IsGameController(i)) ++count;
    return count;
}

u32 plat_pad_id_at(i32 index) {
    // Device indexes are scanned again on every call, so an index can name another pad once
    // devices come or go.
    const int device = plat_pad_device_index(index);
    if (device < 0) return 0;
    return plat_pad_id_of(plat_sdl()->SDL_JoystickGetDeviceInstanceID(device));
}

const char* plat_pad_name_at(i32 index) {
    const int device = plat_pad_device_index(index);
    const char* name = device >= 0 ? plat_sdl()->SDL_GameControllerNameForIndex(device) : nullptr;
    return name != nullptr ? name : "";
}

PlatPad* plat_pad_open(u32 id) {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return nullptr;
    const int joysticks = api->SDL_NumJoysticks();
    for (int i = 0; i < joysticks; ++i) {
        // An id of 0 matches no device, so the loop ends and null is returned.
        if (id == 0 || !api->SDL_IsGameController(i)) continue;
        if (api->SDL_JoystickGetDeviceInstanceID(i) != plat_pad_instance_of(id)) continue;
        // The result of SDL_GameControllerOpen is passed on as is, so a failed open gives null;
        // the handle is released with plat_pad_close.
        return reinterpret_cast<PlatPad*>(api->SDL_GameControllerOpen(i));
    }
    return nullptr;
}

void plat_pad_close(PlatPad* pad) {
    if (pad != nullptr) plat_sdl()->SDL_GameControllerClose(sdl(pad));
}

u32 plat_pad_id(PlatPad* pad) {
    const PlatSdl* api = plat_sdl();
    if (pad == nullptr) return 0;
    // The id is found through the controller's joystick and that joystick's instance id.
    return plat_pad_id_of(api->SDL_JoystickInstanceID(api->SDL_GameControllerGetJoystick(sdl(pad))));
}

bool plat_pad_button(PlatPad* pad, i32 button) {
    // A button outside SDL's range reads as released instead of reaching SDL.
    if (pad == nullptr || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    return plat_sdl()->SDL_GameControllerGetButton(sdl(pad), static_cast<SDL_GameControllerButton>(button)) != 0;
}

i32 plat_pad_axis(PlatPad* pad, i32 axis) {
    if (pad == nullptr || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return 0;
    // SDL reports sticks in -32768..32767 and triggers in 0..32767, the ranges the header
    // promises; an axis out of range reads 0.
    return plat_sdl()->SDL_GameControllerGetAxis(sdl(pad), static_cast<SDL_GameControllerAxis>(axis));
}

PlatFaceLabels plat_pad_face_labels(PlatPad* pad) {
    if (pad == nullptr) return PLAT_FACE_UNKNOWN;
    // Chosen by SDL's controller type. Every other type, including ones SDL cannot tell, gives
    // PLAT_FACE_UNKNOWN.
    switch (plat_sdl()->SDL_GameControllerGetType(sdl(pad))) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA:
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA:
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return PLAT_FACE_ABXY;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PLAT_FACE_BAYX;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PLAT_FACE_SYMBOLS;
    default: return PLAT_FACE_UNKNOWN;
    }
}

// ---- Virtual pads ------------------------------------------------------------------------------

constexpr int VIRTUAL_MAX = 4;
// Open handles of the attached virtual joysticks; a null slot is free. At most VIRTUAL_MAX can be
// attached at once.
static SDL_Joystick* virtual_pads[VIRTUAL_MAX];

static SDL_Joystick* virtual_find(u32 id) {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return nullptr;
    for (SDL_Joystick* j : virtual_pads)
        if (j != nullptr && plat_pad_id_of(api->SDL_JoystickInstanceID(j)) == id) return j;
    return nullptr;
}

u32 plat_virtual_pad_attach(const char* name) {
    const PlatSdl* api = plat_sdl();
    int slot = 0;
    while (slot < VIRTUAL_MAX && virtual_pads[slot] != nullptr) ++slot;
    // With all slots taken, or no platform library, nothing is attached and 0 means failure.
    if (slot == VIRTUAL_MAX || api == nullptr) return 0;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One set bit per button and per axis, from bit 0 up to the count, so all of them are active.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    const int device = api->SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) return 0;
    // When SDL has no controller mapping for the new device, one is added in the SDL mapping
    // format "GUID,name,entries", binding button n to bn and axis n to an.
    if (!api->SDL_IsGameController(device)) {
        // Buttons and axes in the usual numbering.
        char guid[64];
        api->SDL_JoystickGetGUIDString(api->SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
        char mapping[512];
        std::snprintf(mapping, sizeof mapping,
                      "%s,%s,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                      "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
                      "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,",
                      guid, name);
        api->SDL_GameControllerAddMapping(mapping);
    }
    SDL_Joystick* j = api->SDL_JoystickOpen(device);
    if (j == nullptr) {
        // A failed open detaches the virtual device again, so no unused device is left behind.
        api->SDL_JoystickDetachVirtual(device);
        return 0;
    }
    virtual_pads[slot] = j;
    return plat_pad_id_of(api->SDL_JoystickInstanceID(j));
}

void plat_virtual_pad_detach(u32 id) {
    const PlatSdl* api = plat_sdl();
    for (SDL_Joystick*& j : virtual_pads) {
        // The slot whose joystick has this id is closed and freed; then the device indexes are
        // scanned to detach the virtual device with the same instance id.
        if (j == nullptr || plat_pad_id_of(api->SDL_JoystickInstanceID(j)) != id) continue;
        api->SDL_JoystickClose(j);
        j = nullptr;
        const int joysticks = api->SDL_NumJoysticks();
        for (int i = 0; i < joysticks; ++i)
            if (plat_pad_id_of(api->SDL_JoystickGetDeviceInstanceID(i)) == id) api->SDL_JoystickDetachVirtual(i);
    }
}

void plat_virtual_pad_set_button(u32 id, i32 button, bool down) {
    // An id no slot holds is ignored.
    if (SDL_Joystick* j = virtual_find(id)) plat_sdl()->SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
}

void plat_virtual_pad_set_axis(u32 id, i32 axis, i32 value) {
    // Clamped to the 16-bit range SDL takes: 40000 becomes 32767.
    if (value < -32768) value = -32768;
    if (value > 32767) value = 32767;
    if (SDL_Joystick* j = virtual_find(id)) plat_sdl()->SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(value));
}
