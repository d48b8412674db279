/*
 * Keeps the chosen language as a pointer to one translation table and its entry count. lang_set
 * picks the table, lang_current maps it back to an id by comparing the pointer, and lang_translate
 * searches the table for the English text.
 */
#include "host/lang.h"

#include <cstring>

#include "host/settings/settings.h"

static const LangPair* current_table = nullptr;
static int current_count = 0;

void lang_set(const char* code) {
    current_table = nullptr;
    current_count = 0;
    if (code == nullptr) return;
    if (std::strcmp(code, "es") == 0) {
        current_table = LANG_TABLE_ES;
        current_count = LANG_TABLE_ES_COUNT;
    } else if (std::strcmp(code, "it") == 0) {
        current_table = LANG_TABLE_IT;
        current_count = LANG_TABLE_IT_COUNT;
    }
}

LangId lang_current() {
    if (current_table == LANG_TABLE_ES) return LANG_SPANISH;
    if (current_table == LANG_TABLE_IT) return LANG_ITALIAN;
    return LANG_ENGLISH;
}

const char* lang_translate(const char* english) {
    if (english == nullptr || current_table == nullptr) return english;
    // A linear scan: the first equal entry wins, and any text not found comes back unchanged.
    for (int i = 0; i < current_count; ++i)
        if (std::strcmp(current_table[i].en, english) == 0) return current_table[i].text;
    return english;
}

void lang_apply_setting() {
    lang_set(host_settings.Language);
}
