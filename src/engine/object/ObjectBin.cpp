// The binary form of objects: format version, (with references) list position and object id,
// class version, then each descriptor's value in property-list order and the custom data.
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/Performance.h"
#include "object/ReferencePatcher.h"

namespace {

CPerformanceMonitor s_ReadBinMonitor("CObject_ReadBin");

// The one format the reader accepts; older records (below 4.0 at once, the rest after the
// class version) are refused.
constexpr float kBinaryFormatVersion = 27.0f;
constexpr float kOldestBinaryFormat = 4.0f;

}  // namespace

void CObject::WriteBin(CObjectStream* stream)
{
    stream->WriteFloat(kBinaryFormatVersion);
    if (stream->GetAreReferencesEnabled()) {
        CReferencePatcher* patcher = stream->GetReferencePatcher();
        patcher->WriteReferencedObjectListPlaceHolderBinary();
        stream->WriteU32(patcher->RecordAnObject(this));
    }
    CClassInfo* record = GetClassInfo();
    stream->WriteFloat(record->GetVersion());
    const CInstanceData* instance = AsInstanceData(this);
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        if (property->BelongsInBinaryOf(stream))
            property->WriteBin(instance, stream);
    }
    WriteCustomPropertiesBin(stream);
}

bool CObject::ReadBin(CObjectStream* stream)
{
    CallNotifyReadObjectCallback();
    s_ReadBinMonitor.Enter();
    struct CExit {
        ~CExit() { s_ReadBinMonitor.Exit(); }
    } exitMonitor;
    CNestedReadScope nesting(stream);
    if (!nesting.Entered())
        return false;

    float format;
    if (!stream->ReadFloat(format))
        return false;
    if (stream->GetAreReferencesEnabled()) {
        CReferencePatcher* patcher = stream->GetReferencePatcher();
        if (!patcher->ReadReferencedObjectListBinary())
            return false;
        uint32_t id;
        if (!stream->ReadU32(id))
            return false;
        patcher->RecordNewAddress(id, this);
    }
    if (!(format >= kOldestBinaryFormat))
        return false;
    float version;
    if (!stream->ReadFloat(version))
        return false;
    CClassInfo* record = GetClassInfo();
    // No keys are stored: the class version is the only guard against a changed property list.
    if (format != kBinaryFormatVersion || version != record->GetVersion())
        return false;
    CInstanceData* instance = AsInstanceData(this);
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        if (property->BelongsInBinaryOf(stream) && !property->ReadBin(instance, stream))
            return false;
    }
    return ReadCustomPropertiesBin(stream);
}
