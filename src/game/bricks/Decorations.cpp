// The decoration base and the decoration set: files, ownership and the thumbnail CRC.
#include "game/bricks/Decorations.h"

#include "game/bricks/OwnedArrays.h"
#include "object/PropertyDeclaration.h"
#include "runtime/ZipFile.h"

// Saves, checksums and releases the cached pictures of a level's decorations and of the ordered
// set that owns them. The set passes one running CRC through its decorations from bottom to top
// and ends with its own size, so reordering the art changes the result as well as editing it. The
// decoration's methods are virtual, so each kind can add its own data.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CDecoration, 1.0f)

void CDecoration::AddProperties()
{
    using C = CDecoration;
    auto d = Declare<C>();
    d.FPoint("Position", &C::m_Position);
    d.Float("Blur Radius", &C::m_BlurRadius).Units("pixels").Range(0.0f, 255.0f).Step(1.0f);
}

CDecoration::CDecoration() { InitProperties(); }
CDecoration::~CDecoration() { FreeProperties(); }

unsigned int CDecoration::UpdateCRCForThumbnail(unsigned int crc)
{
    // Order and byte counts define the checksum: swapping two fields or changing a width gives
    // another CRC for an unchanged picture.
    crc = UpdateCRC32(crc, &m_Position.x, 4);
    crc = UpdateCRC32(crc, &m_Position.y, 4);
    // Turned into exactly one byte of 0 or 1, so the result does not depend on how a bool is
    // stored.
    const unsigned char visible = m_Visible ? 1 : 0;
    crc = UpdateCRC32(crc, &visible, 1);
    return UpdateCRC32(crc, &m_BlurRadius, 4);
}

IMPLEMENT_PERSISTENT_CLASS(CDecorationSet, 1.0f)

void CDecorationSet::AddProperties()
{
    using C = CDecorationSet;
    auto d = Declare<C>();
    d.PropertyArray("KestrovarOnly/Decorations", &C::m_NumDecorations, &C::m_Decorations,
                    CPObjectElement<CDecoration>("Decoration"))
        .Capacity(&C::m_DecorationsCapacity)
        .Editable(eEditableMakerOnly);
    d.Point("Size", &C::m_Size).Default(800, 600);
}

CDecorationSet::CDecorationSet() { InitProperties(); }
CDecorationSet::~CDecorationSet() { FreeProperties(); }

void CDecorationSet::Add(CDecoration* decoration)
{
    // Inserting at the current count appends; a null is ignored and leaves the count alone.
    if (decoration)
        InsertOwned(this, &CDecorationSet::m_NumDecorations, &CDecorationSet::m_Decorations, m_NumDecorations,
                    decoration);
}

unsigned int CDecorationSet::UpdateCRCForThumbnail(unsigned int crc)
{
    for (unsigned int i = 0; i < m_NumDecorations; ++i)
        if (m_Decorations[i])
            crc = m_Decorations[i]->UpdateCRCForThumbnail(crc);
    // Copied into fixed 32-bit values so that exactly 8 bytes are read, width first, whatever the
    // layout of CPoint.
    const int32_t size[2] = {m_Size.x, m_Size.y};
    return UpdateCRC32(crc, size, 8);
}

unsigned int CDecorationSet::GetCRCForThumbnail() { return FinishCRC32(UpdateCRCForThumbnail(InitCRC32())); }

void CDecorationSet::DeleteCacheFrame()
{
    for (unsigned int i = 0; i < m_NumDecorations; ++i)
        if (m_Decorations[i])
            m_Decorations[i]->DeleteCacheFrame();
}
