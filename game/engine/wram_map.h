// The map of work RAM: every place the game keeps state in, by its console address.
//
// The translated game keeps all of its state in the 128 KB of work RAM (banks $7E and $7F); the
// program keeps no game state anywhere else. Places are named by their console address: $7E:xxxx
// is work-RAM element xxxx, $7F:xxxx element $10000 + xxxx. Places below $7E:2000 are also what the
// banks $00-$3F and $80-$BF show at $0000-$1FFF, so the game reaches them with 16-bit addresses in
// those banks; the game's direct page is $7E:0000-$00FF (its direct-page register stays 0), and its
// stack grows down from $7E:1F00.
//
// The `w_` names are the game variables shared by the game's subsystems and the host. Places the
// engine uses without a shared name carry a descriptive `w_` name of their own. Multi-byte values are
// little-endian; a u24 is low, high, bank.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "machine/cpu.h"
#include "machine/wram.h"

// ---- Direct page ($7E:0000-$00FF) ----------------------------------------------------------------

constexpr u32 w_vblank_flag = 0x7E0000;       // u8: 1 once the V-blank work has run; frame loops clear it
constexpr u32 w_msg_ptr = 0x7E0001;           // u24: first word of the open message
constexpr u32 w_pal_fade_source = 0x7E0004;   // u24: source of the time-of-day palette fade; 0 stops it
constexpr u32 w_object_ptr = 0x7E0007;        // u24: pointer into the object slots
constexpr u32 w_snd_source = 0x7E000A;        // u24: source of the current sound-driver upload
constexpr u32 w_tile_table_ptr = 0x7E000D;    // u24: the current map's tile table, 4 bytes per tile code
constexpr u32 w_scroll_vram_col = 0x7E0010;   // u16: VRAM offset (from $6000) of the ring's free column
constexpr u32 w_scroll_map_col = 0x7E0012;    // u16: 2 x the map column of the streaming origin
constexpr u32 w_scroll_vram_row = 0x7E0014;   // u16: VRAM offset (from $6000) of the ring's free row
constexpr u32 w_scroll_map_row = 0x7E0016;    // u16: map-image byte offset of the origin's row
constexpr u32 w_map_record = 0x7E0018;        // u16: address in bank $80 of the current scene's MapParams
constexpr u32 w_scroll_row_bytes = 0x7E001A;  // u16: bytes per row of the map image
constexpr u32 w_scroll_span = 0x7E001C;       // u16: bytes of 64 rows of the map image
constexpr u32 w_move_step = 0x7E001E;         // u16: pixels of the current movement step
constexpr u32 w_scroll_acc_x = 0x7E0020;      // u8: the camera's sub-tile position, horizontal
constexpr u32 w_scroll_acc_y = 0x7E0021;      // u8: the same, vertical
constexpr u32 w_map_id = 0x7E0022;            // u8: current map or scene 0-95
constexpr u32 w_joy1_hold = 0x7E0023;         // u8: frames some pad-1 button has been held (the low
                                              // byte of a word whose high byte is w_inidisp)
constexpr u32 w_inidisp = 0x7E0024;           // u8: INIDISP shadow (bit 7 forced blank, bits 0-3 brightness)
constexpr u32 w_fade_level = 0x7E0025;        // u8: brightness of the running fade
constexpr u32 w_fade_wait = 0x7E0026;         // u8: frames left in the current fade step
constexpr u32 w_dma_queue = 0x7E0027;         // DmaQueue (27 bytes, below)
constexpr u32 w_pal_anim_ptr = 0x7E0042;      // 16 x u24: stream pointers of the palette-animation channels
constexpr u32 w_src_ptr = 0x7E0072;           // u24: source of the DMA queue, the unpacker, the palette code
constexpr u32 w_dst_ptr = 0x7E0075;           // u24: destination of the unpacker
constexpr u32 w_anim_ptr = 0x7E0078;          // u24: the sprite routines' frame-data pointer
constexpr u32 w_scratch = 0x7E007E;           // 16 bytes of engine scratch, $7E:007E-$008D
constexpr u32 w_title_idle = 0x7E0090;        // u16: front-end idle frame counter
constexpr u32 w_fade_from = 0x7E0092;         // u8: fade start brightness ($FF: go on from w_fade_level)
constexpr u32 w_fade_frames = 0x7E0093;       // u8: frames per fade step
constexpr u32 w_fade_to = 0x7E0094;           // u8: fade target brightness
constexpr u32 w_title_state = 0x7E0095;       // u8: front-end step 0-10
constexpr u32 w_title_hold = 0x7E0096;        // u8: title hold counter; the diary screens' drift toggle
constexpr u32 w_title_redraw = 0x7E0097;      // u8: 1 = the front end's highlight must be redrawn
constexpr u32 w_vblank_dma_mask = 0x7E009A;   // u8: channels the V-blank work starts after the queue
constexpr u32 w_spr_x = 0x7E009B;             // u16 each: the sprite work area
constexpr u32 w_spr_y = 0x7E009D;
constexpr u32 w_spr_flags = 0x7E009F;
constexpr u32 w_spr_anim = 0x7E00A1;
constexpr u32 w_spr_user = 0x7E00A3;
constexpr u32 w_spr_record = 0x7E00A5;
constexpr u32 w_spr_result = 0x7E00A7;
constexpr u32 w_spr_offset = 0x7E00A9;
constexpr u32 w_spr_req_read = 0x7E00BB;      // u16: sprite-tile request ring read index (bytes)
constexpr u32 w_spr_req_write = 0x7E00BD;     // u16: sprite-tile request ring write index (bytes)
constexpr u32 w_spr_upload_index = 0x7E00BF;  // u16: byte index into the sprite-tile upload list
constexpr u32 w_dma_budget = 0x7E00C7;        // u16: V-blank DMA bytes still allowed this frame
constexpr u32 w_script_ptr = 0x7E00C9;        // u24: the running actor script
constexpr u32 w_actor_ptr = 0x7E00CC;         // u24: the current actor's record
constexpr u32 w_tile_seq_ptr = 0x7E00CF;      // u24: the running tile sequence
constexpr u32 w_player_flags = 0x7E00D2;      // u16: player status bits
constexpr u32 w_player_action = 0x7E00D4;     // u16: player action state 0-28
constexpr u32 w_player_x = 0x7E00D6;          // u16: player X in pixels
constexpr u32 w_player_y = 0x7E00D8;          // u16: player Y in pixels
constexpr u32 w_player_facing = 0x7E00DA;     // u16: 0 down, 1 up, 2 right, 3 left
constexpr u32 w_spr_count = 0x7E00DC;         // u16: sprite records visited by the per-frame passes
constexpr u32 w_frame_random = 0x7E00DE;      // u8: the frame's random byte drawn by the actor task
constexpr u32 w_probe_x = 0x7E00DF;          // u16 each: the collision probe box: centre x, y,
constexpr u32 w_probe_y = 0x7E00E1;          //   the extra reach ahead, the reach across and along
constexpr u32 w_probe_reach = 0x7E00E3;
constexpr u32 w_probe_reach_x = 0x7E00E5;
constexpr u32 w_probe_reach_y = 0x7E00E7;
constexpr u32 w_probe_code_1 = 0x7E00E9;     // u16 each: tile codes under the first and second point
constexpr u32 w_probe_code_2 = 0x7E00EB;     //   of the last cell probe
constexpr u32 w_camera_min_x = 0x7E00ED;      // u16 each: camera limits left, top, right, bottom
constexpr u32 w_camera_min_y = 0x7E00EF;
constexpr u32 w_camera_max_x = 0x7E00F1;
constexpr u32 w_camera_max_y = 0x7E00F3;
constexpr u32 w_camera_x = 0x7E00F5;          // u16: camera X, the map pixel at the screen's left edge
constexpr u32 w_camera_y = 0x7E00F7;          // u16: camera Y

// ---- Low work RAM ($7E:0100-$1FFF) ---------------------------------------------------------------

constexpr u32 w_rng_state = 0x7E0100;         // 3 x u8: the random-number generator
constexpr u32 w_snd_block_count = 0x7E0103;   // u8: entries in the loaded sound-block list
constexpr u32 w_snd_block_list = 0x7E0104;    // 11 x u8: loaded sound-block numbers
constexpr u32 w_snd_music_blocks = 0x7E010F;  // u8: blocks loaded for the current music
constexpr u32 w_music_request = 0x7E0110;     // u8: requested track (0 none, $FF silence)
constexpr u32 w_music_params = 0x7E0111;      // 3 bytes: parameters of the music start and stop commands
constexpr u32 w_sfx_request = 0x7E0114;       // 3 bytes: effect number, parameter, command byte
constexpr u32 w_music_current = 0x7E0117;     // u8: track considered playing
constexpr u32 w_music_slot_track = 0x7E0118;  // u8: track whose block count is used
constexpr u32 w_tool_sounds = 0x7E0119;       // u8: tool whose sounds are loaded (0 forces a reload)
constexpr u32 w_mul_a = 0x7E011A;             // u8: first factor of the 8-bit multiplication
constexpr u32 w_mul_b = 0x7E011B;             // u8: second factor
constexpr u32 w_mul_work = 0x7E011C;          // 4 x u16: first factor and three partial products
constexpr u32 w_joy1_held = 0x7E0124;         // u16 each, joypad-word bit order
constexpr u32 w_joy1_prev = 0x7E0126;
constexpr u32 w_joy1_pressed = 0x7E0128;
constexpr u32 w_joy1_released = 0x7E012A;
constexpr u32 w_joy1_repeat = 0x7E012C;
constexpr u32 w_joy1_latch = 0x7E012E;
constexpr u32 w_joy2_held = 0x7E0130;
constexpr u32 w_joy2_prev = 0x7E0132;
constexpr u32 w_joy2_pressed = 0x7E0134;
constexpr u32 w_joy2_released = 0x7E0136;
constexpr u32 w_joy2_repeat = 0x7E0138;
constexpr u32 w_joy2_latch = 0x7E013A;
constexpr u32 w_bg1_scroll_x = 0x7E013C;      // u16 each: scroll shadows, written to $210D-$2112 in V-blank
constexpr u32 w_bg1_scroll_y = 0x7E013E;
constexpr u32 w_bg2_scroll_x = 0x7E0140;
constexpr u32 w_bg2_scroll_y = 0x7E0142;
constexpr u32 w_bg3_scroll_x = 0x7E0144;
constexpr u32 w_bg3_scroll_y = 0x7E0146;
constexpr u32 w_pal_anim_wait = 0x7E014A;     // 16 x u8: palette-animation wait counters
constexpr u32 w_pal_anim_colour = 0x7E015A;   // 16 x u8: colour number each channel changes
constexpr u32 w_pal_anim_palette = 0x7E016A;  // 16 x u8: palette number each channel changes
constexpr u32 w_pal_fade_timer = 0x7E017A;    // u8: frames since the last fade pass, 0-31
constexpr u32 w_pal_tod_current = 0x7E017B;   // u8: number of the time-of-day palette in force
constexpr u32 w_pal_tod_target = 0x7E017C;    // u8: number of the palette the running fade moves to
constexpr u32 w_entry_x = 0x7E017D;           // u16: player X on entering the next area
constexpr u32 w_entry_y = 0x7E017F;           // u16: player Y on entering the next area
constexpr u32 w_map_width_class = 0x7E0181;   // u8: 1 = 16 tiles, 2 = 32 tiles, otherwise 64 tiles
constexpr u32 w_map_class_b = 0x7E0182;       // u8: the record's second class byte (3 or more: streaming)
constexpr u32 w_msg_id = 0x7E0183;            // u16: number of the open message
constexpr u32 w_text_cursor = 0x7E0185;       // u16: VRAM word address of the next text glyph
constexpr u32 w_text_index = 0x7E0187;        // u16: word of the open message being worked on
constexpr u32 w_text_delay = 0x7E0189;        // u8: text delay counter
constexpr u32 w_list_entry = 0x7E018A;        // u8: entry under the list window's cursor
constexpr u32 w_blink_timer = 0x7E018B;       // u8: bits 0-6 frames, bit 7 the blank phase
constexpr u32 w_text_count = 0x7E018C;        // u8: digits or characters left of a number or string
constexpr u32 w_text_count_last = 0x7E018D;   // u8: length - 1 of the running string
constexpr u32 w_msg_answer_max = 0x7E018E;    // u8: answers - 1 of the open choice
constexpr u32 w_msg_answer = 0x7E018F;        // u8: answer of the last choice window
constexpr u32 w_text_scratch = 0x7E0190;      // u8: scratch of the printing code
constexpr u32 w_msg_window_pos = 0x7E0191;    // u8: window position 1 or 2; 0 picks it by the player
constexpr u32 w_text_number = 0x7E0192;       // u24: the number being printed
constexpr u32 w_scene_setup = 0x7E0195;       // u8: picture set-up of the last field scene (record byte 0)
constexpr u32 w_state_flags = 0x7E0196;       // u16: game state flags (saved in the diary)
constexpr u32 w_state_flags_saved = 0x7E0198; // u16: w_state_flags while the name-entry screen runs
constexpr u32 w_mode = 0x7E019A;              // u8: field mode 0-6
constexpr u32 w_msg_flags = 0x7E019B;         // u8: message window flags
constexpr u32 w_sprite_records = 0x7E019C;    // 40 x 36 bytes: the sprite records
constexpr u32 w_strip_a = 0x7E0746;           // 32 x u16: left screens of a streamed row, top of a column
constexpr u32 w_strip_b = 0x7E07C6;           // 32 x u16: right screens of a row, bottom of a column
constexpr u32 w_spr_slots_issued = 0x7E0846;  // u16: sprite-tile slots handed out since the last reset
constexpr u32 w_spr_slot_cursor = 0x7E0848;   // u16: sprite-tile slot search cursor
constexpr u32 w_spr_depth_list = 0x7E084C;    // 40 x u8: sprite records in drawing order
constexpr u32 w_probe_tiles = 0x7E0878;       // 2 x u16: tile codes under the player's probe points
constexpr u32 w_shake_step_x = 0x7E087C;      // u16: added to the camera X each frame of a shake
constexpr u32 w_shake_step_y = 0x7E087E;      // u16: added to the camera Y each frame of a shake
constexpr u32 w_shake_timer = 0x7E0880;       // u8: frames left of the screen shake
constexpr u32 w_player_name = 0x7E0881;       // 4 glyph codes
constexpr u32 w_name_entry = 0x7E0885;        // 4 glyph codes being typed
constexpr u32 w_animal_name_glyphs = 0x7E0889; // 4 x u16: a cow's name as glyph words
constexpr u32 w_name_1 = 0x7E0899;            // 4 glyph codes each
constexpr u32 w_name_2 = 0x7E089D;
constexpr u32 w_best_candidate_label = 0x7E08A1; // 5 x u16: label of the candidate with the most affection
constexpr u32 w_date_words = 0x7E08B3;       // 17 x u16: calendar words of the season, weekday and day
constexpr u32 w_name_glyphs = 0x7E08D5;       // 5 x 4 x u16: the five names as glyph words
constexpr u32 w_script_pad = 0x7E08FD;        // u16: buttons a script holds for the player
constexpr u32 w_script_pad_frames = 0x7E08FF; // u16: frames the scripted buttons stay held
constexpr u32 w_player_anim = 0x7E0901;       // u16: the player's current action or animation
constexpr u32 w_player_anim_applied = 0x7E0903;
constexpr u32 w_action_sprite = 0x7E0905;     // u16: sprite record of the current player action
constexpr u32 w_player_track_x = 0x7E0907;   // u16 each: the player's last track point (winter tracks)
constexpr u32 w_player_track_y = 0x7E0909;
constexpr u32 w_player_screen_x = 0x7E090B;
constexpr u32 w_player_screen_y = 0x7E090D;
constexpr u32 w_player_sprite_flags = 0x7E090F;
constexpr u32 w_player_dir = 0x7E0911;       // u16: facing chosen this frame
constexpr u32 w_player_dir_saved = 0x7E0913; // u16: w_player_dir as the last frame's tail left it
constexpr u32 w_player_anim_state = 0x7E0915;
constexpr u32 w_stamina_max = 0x7E0917;       // u8: non-zero while a game is in progress
constexpr u32 w_stamina = 0x7E0918;           // u8
constexpr u32 w_player_step_count = 0x7E0919; // u8: moving frames since the last track point, 0-7
constexpr u32 w_player_footstep = 0x7E091A;  // u8: footstep frames 0-15 of running and riding
constexpr u32 w_tool_use_frames = 0x7E091B;  // u8: frames of the tool use in progress
constexpr u32 w_bg2_drift_timer = 0x7E091C;   // u8: camera follows in the drifting BG2 mode, 0-9
constexpr u32 w_item_carried = 0x7E091D;      // u8: item above the head, 0 none
constexpr u32 w_item_given = 0x7E091E;        // u8: item handed over in a talk
constexpr u32 w_pickup_tile = 0x7E091F;       // u8: tile-entry byte 0 of the cell of the last pick-up
constexpr u32 w_carried_actor = 0x7E0920;     // u8: actor slot of an animal the player picked up
constexpr u32 w_tool_hand = 0x7E0921;         // u8: tool in hand 1-26
constexpr u32 w_tool_front_result = 0x7E0922; // u8: the last answer of tool_check_front
constexpr u32 w_tool_bag = 0x7E0923;          // u8: tool in the backpack
constexpr u32 w_player_scene_kind = 0x7E0924; // u8: which short player scene (0-2) the pending bit starts
constexpr u32 w_player_idle_timer = 0x7E0925; // u8: frames spent standing in the plain pose
constexpr u32 w_can_water = 0x7E0926;         // u8: water left in the watering can
constexpr u32 w_seed_bags = 0x7E0927;         // 5 x u8: grass, corn, tomato, potato, turnip
constexpr u32 w_cow_feed = 0x7E092C;          // u8
constexpr u32 w_chicken_feed = 0x7E092D;      // u8
constexpr u32 w_grass_found = 0x7E092E;      // u16: 1 when the graze pass found grass
constexpr u32 w_troughs_filled = 0x7E0930;    // u8
constexpr u32 w_feeders_filled = 0x7E0931;    // u8
constexpr u32 w_cows_fed = 0x7E0932;          // u16: bit i = cow i fed today
constexpr u32 w_feeders_full = 0x7E0934;      // u16: chicken feeding slots filled today
constexpr u32 w_dead_cow = 0x7E0937;          // u8: index of the cow that died last
constexpr u32 w_pet_a_timer = 0x7E0938;       // u8: frames of the first pet's idle choices
constexpr u32 w_pet_b_timer = 0x7E0939;       // u8: frames of the second pet's idle choices
constexpr u32 w_spawn_timer = 0x7E093A;       // u8: frames counted by the script's call now and then
constexpr u32 w_hen_timers = 0x7E093B;        // 13 x u16: each hen actor's work value (hen 12's
                                              //   word is cow 0's in w_cow_timers)
constexpr u32 w_cow_timers = 0x7E0953;        // 12 x u16: idle counter of each cow actor
constexpr u32 w_tool_step = 0x7E096B;        // u8: step of a tool's sweep, 0-8; 0 between uses
constexpr u32 w_tiredness = 0x7E096C;        // u8: tiredness level, 0 fresh
constexpr u32 w_tool_hits = 0x7E096D;        // u8: hits struck on a hammer or ax object, 0-5
constexpr u32 w_interaction = 0x7E096E;       // u8: interaction number 0-87 (bit 7 a flag)
constexpr u32 w_interaction_step = 0x7E096F;  // u8
constexpr u32 w_interaction_sub = 0x7E0970;   // u8
constexpr u32 w_clock_state = 0x7E0973;       // u16: bit 0 runs, bit 1 day change pending, bit 2 save then
constexpr u32 w_held_record = 0x7E0974;       // 17 bytes: the carried-item working copy
constexpr u32 w_front_x = 0x7E0985;           // u16 each: a spot ahead of the player, prepared for
constexpr u32 w_front_y = 0x7E0987;           //   tools, items and actor_spawn_at
constexpr u32 w_tile_seq_delay = 0x7E0989;   // u8: frames before the tile sequence's next step
constexpr u32 w_exit_step = 0x7E098A;         // u8: step of the exit under way (0 none)
constexpr u32 w_next_map = 0x7E098B;          // u8: destination of the pending area change
constexpr u32 w_weather_tomorrow = 0x7E098C;  // u8
constexpr u32 w_title_cursor = 0x7E098D;      // u8: title-menu cursor 0-2
constexpr u32 w_diary_slot = 0x7E098E;        // u8: diary slot in use, 0 or 1
constexpr u32 w_player_jump_toggle = 0x7E098F; // u8: high jump steps alternate 2, 1 by this bit
constexpr u32 w_day_kind = 0x7E0990;          // u8
constexpr u32 w_name_cursor = 0x7E0991;       // u16: grid cell under the name-entry cursor
constexpr u32 w_name_page = 0x7E0993;         // u8: letter page 0-2; 3 = the name is finished
constexpr u32 w_name_pos = 0x7E0994;          // u8: letters typed, 0-4
constexpr u32 w_name_cursor_sprite = 0x7E0995; // u16: sprite record of the name-entry cursor
constexpr u32 w_name_cursor_state = 0x7E0997; // 4 x u16: that sprite's animation, flags, X, Y
constexpr u32 w_name_target = 0x7E099F;       // u8: what the name-entry screen names, 0-6
constexpr u32 w_sale_cow_slot = 0x7E09A0;     // u8: actor slot of the cow being sold
constexpr u32 w_sale_chicken_slot = 0x7E09A1; // u8: actor slot of the chicken being sold
constexpr u32 w_place_search = 0x7E09A2;      // u8: cleared when the hiding places are dealt
constexpr u32 w_story_days = 0x7E09A3;        // u8
constexpr u32 w_place_items = 0x7E09A4;       // 8 x u8: what each hiding place holds
constexpr u32 w_spot_pos = 0x7E09AD;          // 2 x u16: map pixel x, y of the hidden spot looked at
constexpr u32 w_best_hearts = 0x7E09B3;       // u16: the largest affection word, for the ending
constexpr u32 w_best_cow_happiness = 0x7E09B5; // u8: the happiest cow's happiness, for the ending
constexpr u32 w_script_msg_timer = 0x7E09B1;  // u16: frames since a script message reached its end
constexpr u32 w_map_tiles = 0x7E09B6;         // 64 x 64 bytes: tile array of the current map
constexpr u32 w_ppu_setup = 0x7E19B6;         // u8: number of the PPU set-up in force
constexpr u32 w_ppu_shadows = 0x7E19B7;       // shadows of the PPU set-up, $7E:19B7-$19EB
constexpr u32 w_stack_top = 0x7E1F00;         // the stack grows down from here

// ---- Upper bank $7E and bank $7F -----------------------------------------------------------------

constexpr u32 w_bg_map_image = 0x7E2000;      // the field map's tile map; the scene loader's target
constexpr u32 w_oam_buffer = 0x7EA000;        // 544 bytes: 128 entries of 4 bytes, 32-byte high table
constexpr u32 w_oam_high_table = 0x7EA200;
constexpr u32 w_spr_tile_requests = 0x7EA220; // 64 x 4 bytes: sprite-tile request ring
constexpr u32 w_spr_tile_slots = 0x7EA320;    // 64 x 4 bytes: sprite-tile slots (references, tile)
constexpr u32 w_spr_tile_uploads = 0x7EA420;  // 6-byte sprite-tile transfers, ended by a $FFFF word
constexpr u32 w_farm_store = 0x7EA4E6;        // 64 x 64 bytes: the farm's stored field
constexpr u32 w_object_slots = 0x7EB4E6;      // 10 x 16 bytes: carried and placed objects
constexpr u32 w_actors = 0x7EB586;            // 49 x 64 bytes: the actor records
constexpr u32 w_cows = 0x7EC1C6;              // 12 x 16 bytes
constexpr u32 w_chickens = 0x7EC286;          // 13 x 8 bytes
constexpr u32 w_lz_ring = 0x7F0000;           // 2,048 bytes: ring window of the unpacker
constexpr u32 w_palette_buffer = 0x7F0900;    // 512 bytes: the colours on screen, what CGRAM uploads send
constexpr u32 w_palette_night = 0x7F0B00;     // 512 bytes: the area's night colours; single-colour
                                              // writes land here while DP $92 is non-zero
constexpr u32 w_palette_work = 0x7F0D00;      // 512 bytes: the working copy the fade steps from
constexpr u32 w_spr_tile_map = 0x7F0F00;      // 4,096 bytes: slot holding each sprite tile, or $FF
constexpr u32 w_tools_owned = 0x7F1F00;       // 4 bytes
constexpr u32 w_money = 0x7F1F04;             // u24
constexpr u32 w_shipped_today = 0x7F1F07;     // u24
constexpr u32 w_cow_count = 0x7F1F0A;         // u8
constexpr u32 w_chicken_count = 0x7F1F0B;     // u8
constexpr u32 w_lumber = 0x7F1F0C;            // u16
constexpr u32 w_build_lumber = 0x7F1F0E;     // u16: lumber a story step asks for
constexpr u32 w_fodder = 0x7F1F10;            // u16
constexpr u32 w_calf_days = 0x7F1F12;         // u8: nights left until the calf's birth
constexpr u32 w_sale_price = 0x7F1F15;        // u24: money for the animal being sold
constexpr u32 w_year = 0x7F1F18;              // u8, counted from 0
constexpr u32 w_season = 0x7F1F19;            // u8 0-3
constexpr u32 w_weekday_count = 0x7F1F1A;     // u8
constexpr u32 w_day = 0x7F1F1B;               // u8 1-30; 0 = no game
constexpr u32 w_hour = 0x7F1F1C;              // u8 0-23
constexpr u32 w_minute_step = 0x7F1F1D;       // u8 0-14
constexpr u32 w_clock_frames = 0x7F1F1E;      // u8 0-59
constexpr u32 w_hearts = 0x7F1F1F;            // 5 x u16
constexpr u32 w_grass_sown = 0x7F1F29;        // u16
constexpr u32 w_calf_happiness = 0x7F1F2B;    // u8: happiness of the calf born last
constexpr u32 w_pet_x = 0x7F1F2C;             // u16
constexpr u32 w_pet_y = 0x7F1F2E;             // u16
constexpr u32 w_pet_maps = 0x7F1F30;          // 2 bytes
constexpr u32 w_pet_stage = 0x7F1F32;         // u8
constexpr u32 w_happiness = 0x7F1F33;         // u16
constexpr u32 w_story_step_days = 0x7F1F35;   // u8
constexpr u32 w_stamina_meals = 0x7F1F36;     // u8
constexpr u32 w_child_days = 0x7F1F37;        // 2 x u16
constexpr u32 w_married_days = 0x7F1F3B;      // u16
constexpr u32 w_name_3 = 0x7F1F3D;            // 4 glyph codes each
constexpr u32 w_name_4 = 0x7F1F41;
constexpr u32 w_animal_flags = 0x7F1F45;      // u16: the eggs laid in the coop, one bit per hen
constexpr u32 w_ending_step = 0x7F1F47;       // u8
constexpr u32 w_demo_scene = 0x7F1F48;        // u8 0-11
constexpr u32 w_map60_scene = 0x7F1F49;       // u8: scenes of map 60 played
constexpr u32 w_kind_counts = 0x7F1F4A;       // 4 x u16
constexpr u32 w_dog_hugs = 0x7F1F52;          // u16
constexpr u32 w_rating_score = 0x7F1F54;      // u16: the farm's evaluation score, 0-999
constexpr u32 w_planted_count = 0x7F1F56;     // u16
constexpr u32 w_pet_state = 0x7F1F58;        // u16: the first pet's state, one of bits 0-4
constexpr u32 w_event_flags = 0x7F1F5A;       // 16 x u16: event and story flag words
constexpr u32 w_script_flags = 0x7F1F7A;      // bit array of the actor scripts

// Word k of w_event_flags.
constexpr u32 w_event_word(u32 k) {
    return w_event_flags + 2 * k;
}

// The V-blank DMA queue in the direct page, fields in address order.
struct DmaQueue {
    u8 channel;   // channel 0-7 the next vdma_queue fills
    u8 pending;   // bit n: channel n holds a transfer for the next V-blank
    u8 bbus;      // B-bus register of the next transfer ($18 VRAM data, else one register)
    u8 vmain[8];  // per channel: VMAIN before a VRAM transfer
    u8 dest[16];  // per channel, u16: VRAM word address, or CGRAM index in the low byte
};
static_assert(sizeof(DmaQueue) == 27);
constexpr u32 w_dmaq_channel = w_dma_queue + offsetof(DmaQueue, channel);
constexpr u32 w_dmaq_pending = w_dma_queue + offsetof(DmaQueue, pending);
constexpr u32 w_dmaq_bbus = w_dma_queue + offsetof(DmaQueue, bbus);
constexpr u32 w_dmaq_vmain = w_dma_queue + offsetof(DmaQueue, vmain);
constexpr u32 w_dmaq_dest = w_dma_queue + offsetof(DmaQueue, dest);
static_assert(w_dmaq_dest + 16 == w_pal_anim_ptr);
static_assert(w_pal_anim_ptr + 3 * 16 == w_src_ptr);

// ---- Access ---------------------------------------------------------------------------------------

// Work-RAM element of a place ($7E:xxxx or $7F:xxxx).
constexpr u32 wram_elem(u32 place) {
    return ((place >> 16) & 1) << 16 | (place & 0xFFFF);
}

// Absolute access to a place; the bytes of a wider value follow each other in work RAM.
inline u8 wram_rd8(const u8* wram, u32 place) {
    return wram[wram_elem(place)];
}
inline u16 wram_rd16(const u8* wram, u32 place) {
    const u32 e = wram_elem(place);
    return static_cast<u16>(wram[e] | (wram[(e + 1) & (MACH_WRAM_SIZE - 1)] << 8));
}
inline u32 wram_rd24(const u8* wram, u32 place) {
    const u32 e = wram_elem(place);
    return wram[e] | (static_cast<u32>(wram[(e + 1) & (MACH_WRAM_SIZE - 1)]) << 8) |
           (static_cast<u32>(wram[(e + 2) & (MACH_WRAM_SIZE - 1)]) << 16);
}
inline void wram_wr8(u8* wram, u32 place, u8 v) {
    wram[wram_elem(place)] = v;
}
inline void wram_wr16(u8* wram, u32 place, u16 v) {
    const u32 e = wram_elem(place);
    wram[e] = static_cast<u8>(v);
    wram[(e + 1) & (MACH_WRAM_SIZE - 1)] = static_cast<u8>(v >> 8);
}
inline void wram_wr24(u8* wram, u32 place, u32 v) {
    const u32 e = wram_elem(place);
    wram[e] = static_cast<u8>(v);
    wram[(e + 1) & (MACH_WRAM_SIZE - 1)] = static_cast<u8>(v >> 8);
    wram[(e + 2) & (MACH_WRAM_SIZE - 1)] = static_cast<u8>(v >> 16);
}

// Direct-page access to a place of $7E:0000-$00FF (plus an index), relative to the direct-page
// register as the game's code addresses it; the address wraps within the first 8 KB.
inline u8 dp_rd8(const u8* wram, const CpuRegs* cpu, u32 place) {
    return wram[(cpu->d + (place & 0xFFFF)) & RC_STACK_MASK];
}
inline u16 dp_rd16(const u8* wram, const CpuRegs* cpu, u32 place) {
    const u32 n = cpu->d + (place & 0xFFFF);
    return static_cast<u16>(wram[n & RC_STACK_MASK] | (wram[(n + 1) & RC_STACK_MASK] << 8));
}
inline u32 dp_rd24(const u8* wram, const CpuRegs* cpu, u32 place) {
    const u32 n = cpu->d + (place & 0xFFFF);
    return wram[n & RC_STACK_MASK] | (static_cast<u32>(wram[(n + 1) & RC_STACK_MASK]) << 8) |
           (static_cast<u32>(wram[(n + 2) & RC_STACK_MASK]) << 16);
}
inline void dp_wr8(u8* wram, const CpuRegs* cpu, u32 place, u8 v) {
    wram[(cpu->d + (place & 0xFFFF)) & RC_STACK_MASK] = v;
}
inline void dp_wr16(u8* wram, const CpuRegs* cpu, u32 place, u16 v) {
    const u32 n = cpu->d + (place & 0xFFFF);
    wram[n & RC_STACK_MASK] = static_cast<u8>(v);
    wram[(n + 1) & RC_STACK_MASK] = static_cast<u8>(v >> 8);
}
inline void dp_wr24(u8* wram, const CpuRegs* cpu, u32 place, u32 v) {
    const u32 n = cpu->d + (place & 0xFFFF);
    wram[n & RC_STACK_MASK] = static_cast<u8>(v);
    wram[(n + 1) & RC_STACK_MASK] = static_cast<u8>(v >> 8);
    wram[(n + 2) & RC_STACK_MASK] = static_cast<u8>(v >> 16);
}
