// Plain files of the data folder: the fonts and their licence, the credits and the folder's
// own read-me.
#pragma once

#include <string>

// Copies the DejaVu faces into "Resources/" and the package's copyright file into "Licenses/".
bool CopyFontFiles(const std::string& fontFolder, const std::string& license, std::string* error);
// "Credits.txt" and "README.md".
bool WriteTexts(std::string* error);
