// Migration: one append-only schema step, embedded into the program from a NNNN_name.sql file.
//
// Versions are the file's number. They need not be consecutive (families may number their
// steps in their own ranges); every migration whose version is not recorded is applied, in
// ascending order. An applied migration's file is never edited: a change is a new file.
#pragma once

#include <string_view>

namespace Backend::Storage {

struct Migration {
    int Version = 0;
    std::string_view Name;
    std::string_view Sql;
};

}  // namespace Backend::Storage
