// Drawing picture recipes and writing them with their build options.
#include "DataFiles.h"
#include "Pictures.h"
#include "StarterContext.h"
#include "image/TGAFileIO.h"
#include "runtime/File.h"

std::unique_ptr<CCanvas> DrawPicture(const CPictureRecipe& recipe)
{
    auto canvas = std::make_unique<CCanvas>(recipe.m_Width, recipe.m_Height, recipe.m_Path);
    recipe.m_Draw(*canvas);
    return canvas;
}

namespace {

bool WriteImage(const CPictureRecipe& recipe, const std::string& path, std::string* error)
{
    CStarterContext::SetFile(path);
    std::unique_ptr<CCanvas> canvas = DrawPicture(recipe);
    bool written = false;
    std::string file = path;
    if (recipe.m_Type == CImageFileType::ePNG) {
        file += ".PNG";
        const std::vector<unsigned char> png = EncodePNG(canvas->Frame());
        written = !png.empty() && WriteDataFile(file, png);
    } else {
        file += ".TGA";
        CTGAFileIO tga;
        written = tga.Save(&canvas->Frame(), file.c_str(), FILE_MAKE_FOLDERS);
    }
    if (!written) {
        *error = file + ": the image could not be written";
        return false;
    }
    // Every picture ships with its build options, so loading it never writes a default file.
    return WriteObjectRecord(CObjectRecord{"CStandAloneFrame", path + ".txt", recipe.m_Options}, error);
}

}  // namespace

bool WritePicture(const CPictureRecipe& recipe, std::string* error)
{
    return WriteImage(recipe, recipe.m_Path, error);
}

bool WriteSequence(const CSequenceRecipe& recipe, std::string* error)
{
    const size_t slash = recipe.m_Path.find_last_of('/');
    const std::string folder = slash == std::string::npos
                                   ? "-" + recipe.m_Path
                                   : recipe.m_Path.substr(0, slash + 1) + "-" + recipe.m_Path.substr(slash + 1);
    for (const CPictureRecipe& frame : recipe.m_Frames) {
        // Each frame draws from its own seed: the sequence's item and the frame's name.
        CPictureRecipe placed = frame;
        placed.m_Path = folder + "/" + frame.m_Path;
        if (!WriteImage(placed, placed.m_Path, error))
            return false;
    }
    return WriteObjectRecord(CObjectRecord{"CSequence", folder + "/Properties.txt", recipe.m_Properties}, error);
}
