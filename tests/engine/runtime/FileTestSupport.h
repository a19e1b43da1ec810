// Test helpers for the file layer: the shared temporary base folders and stored zip fixtures,
// and the listing of an archive by Python.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/File.h"
#include "StoredZip.h"
#include "TempDataFolder.h"

// Lists the entries of a zip archive with Python ("name:contents" per line, in directory
// order). The engine ends archives it appended to with "QK\5\6", which other readers do not
// know: a copy with the usual "PK\5\6" is listed then.
inline std::string FileTestListZip(const std::string& archivePath)
{
    std::string zipPath = archivePath + ".copy";
    std::string bytes = ReadWholeFile(archivePath);
    if (bytes.size() >= 22 && bytes.compare(bytes.size() - 22, 4, "QK\5\6") == 0) bytes[bytes.size() - 22] = 'P';
    WriteWholeFile(zipPath, bytes);
    std::string listing = zipPath + ".listing";
    std::string command = "python3 -c 'import sys,zipfile\n"
                          "z=zipfile.ZipFile(sys.argv[1])\n"
                          "o=open(sys.argv[2],\"w\")\n"
                          "[o.write(\"%s:%s\\n\"%(i.filename,z.read(i).decode(\"latin-1\"))) for i in z.infolist()]\n"
                          "o.close()' '" +
                          zipPath + "' '" + listing + "'";
    if (std::system(command.c_str()) != 0) return "<unreadable>";
    std::string text = ReadWholeFile(listing);
    std::filesystem::remove(listing);
    std::filesystem::remove(zipPath);
    return text;
}
