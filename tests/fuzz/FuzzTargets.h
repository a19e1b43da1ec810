// Every fuzz target, once: the replay test and the seed writer walk this list. A new reader of
// outside data adds its target file here and in CMakeLists.txt's list.
#pragma once

#include "FuzzTarget.h"

// Applies a macro X to each target name, so that declarations, the replay test's table and the
// seed writer's blocks all come from one list. The expansion puts nothing between entries, so X
// must bring its own comma or semicolon. Each name becomes part of two function names and also the
// corpus folder's name, so a rename has to reach all three.
#define ORB_FUZZ_TARGETS(X) \
    X(zip_archive)          \
    X(zlib_block)           \
    X(ini_file)             \
    X(object_text)          \
    X(object_binary)        \
    X(record_stream)        \
    X(image_file)           \
    X(frame_record)         \
    X(sequence_cache)       \
    X(geometry)             \
    X(bitmap_font)          \
    X(layout_file)          \
    X(sound_file)           \
    X(mouse_events)         \
    X(window_position)      \
    X(edit_paste)           \
    X(column_widths)        \
    X(stats_file)           \
    X(brick_script)         \
    X(option_settings)      \
    X(level_file)           \
    X(level_set_file)       \
    X(level_set_cache)      \
    X(window_skin)          \
    X(demo_stream)          \
    X(web_response)         \
    X(catalog_reply)        \
    X(catalog_cache)        \
    X(credits_file)         \
    X(preview_image)        \
    X(polygon_paste)        \
    X(shape_paste)          \
    X(level_set_download)   \
    X(editor_options)       \
    X(editor_clipboard)     \
    X(scrap_book)           \
    X(level_list_paste)     \
    X(play_level)           \
    X(play_level_16)

// For zip_archive this declares OrbFuzzEntry_zip_archive and OrbFuzzSeeds_zip_archive. The
// parameters must match those in FuzzTarget.h, or the declaration names a different overload that
// nothing defines.
#define ORB_FUZZ_DECLARE(name)                                       \
    int ORB_FUZZ_ENTRY_NAME(name)(const uint8_t* data, size_t size); \
    void ORB_FUZZ_SEEDS_NAME(name)(OrbFuzz::CSeeds & seeds);
ORB_FUZZ_TARGETS(ORB_FUZZ_DECLARE)
#undef ORB_FUZZ_DECLARE
