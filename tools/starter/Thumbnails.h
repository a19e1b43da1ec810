// The shipped levels' thumbnails, captured by the game itself from the finished data folder
// (Thumbnails.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ObjectRecords.h"

// Runs the program self with "--capture-thumbnails" over the finished output folder, then writes
// the files of the level records whose level a set plays again with their captured thumbnail.
// False with the reason in *error.
bool CaptureLevelThumbnails(const std::string& self, const std::filesystem::path& output,
                            const std::vector<CObjectRecord>& levels, std::string* error);

// The child's work: the game started over the output folder as the program starts it, each level
// of every level set of separate files captured; the JPEGs and the list of them written into the
// work folder. The process's exit status.
int RunThumbnailCapture(const std::filesystem::path& output, const std::filesystem::path& work);
