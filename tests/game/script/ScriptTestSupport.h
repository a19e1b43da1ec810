// Helpers of the script tests: one update of a plug-in, a restart from its beginning, an object
// read from its text form, and a position that names an object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/BrickPlugIns.h"
#include "game/script/ScriptPosition.h"
#include "object/Object.h"
#include "runtime/MemFile.h"

// One update; true when the plug-in reports that it is done.
inline bool UpdateOnce(CBrickPlugIn* plugIn)
{
    CBrickPlugIn::CUpdateParams update;
    plugIn->Update(&update);
    return update.m_Done;
}

inline void Restart(CBrickPlugIn* plugIn)
{
    CBrickPlugIn::CRestartParams restart;
    plugIn->RestartFromBegining(&restart);
}

// The object a text form names, read as outside data; a form that yields none fails the test
// with the reader's message.
inline std::unique_ptr<CObject> LoadText(const std::string& text)
{
    auto* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> object(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return object;
}

// The position of the object of that name.
inline CScriptPositionNamedObject* Named(const char* name)
{
    auto* position = new CScriptPositionNamedObject;
    position->m_Position.m_Name = CJString(name);
    return position;
}
