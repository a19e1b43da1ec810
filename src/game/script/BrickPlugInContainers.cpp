// The fast-forward container, the sequences and the container conversions.
#include "game/script/BrickPlugInContainers.h"

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayLimits.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/Translator.h"
#include "runtime/Rand.h"

// Controls which child plug-ins run and how often. The fast-forward container repeats its whole
// simultaneous update several times within one step, while the sequences run one child at a time
// and move on when it reports done or when an advance message arrives. The random order variant
// only shuffles its steps before each restart and leaves the rest to the plain sequence. Nested
// fast-forwards share two file-level counters, which the outermost one sets up, so their speeds
// cannot multiply without limit. The translators at the end turn containers into one another or
// wrap a plug-in in a new one.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInFastForward, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInSequence, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInRandomOrderSequence, 1.0f)

namespace {

const CCodeStringTable DoneOptionsTable[] = {
    {CBrickPlugInSequence::eRepeatSequence, "Repeat Sequence", nullptr},
    {CBrickPlugInSequence::eStop, "Stop", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

CCodeTableList DoneOptionsArray(DoneOptionsTable);

// ======================================================================================
// Fast forward
// ======================================================================================

namespace {

// Passes left to every fast-forward container inside the outermost one being updated, and how
// deep the updates are nested right now.
unsigned int s_FastForwardPassesLeft = 0;
unsigned int s_FastForwardDepth = 0;

}  // namespace

void CBrickPlugInFastForward::AddProperties()
{
    auto d = Declare<CBrickPlugInFastForward>();
    d.Uint("Speed", &CBrickPlugInFastForward::m_Speed).Units("times nomral speed").Default(60).Range(0, kMaxSpeed);
}

CBrickPlugInFastForward::CBrickPlugInFastForward() { InitProperties(); }
CBrickPlugInFastForward::~CBrickPlugInFastForward() { FreeProperties(); }

// Each pass gets the same params and so the same step time: at speed 60 and 1/60 second steps, the
// children live through a full second per step. Passes end early when the children are done, the
// sprite is marked for deletion or a budget runs out.
void CBrickPlugInFastForward::Update(CUpdateParams* params)
{
    // Speed 0 does not pause the children; it runs them once, at normal speed.
    const unsigned int passes = m_Speed == 0 ? 1u : (m_Speed > kMaxSpeed ? kMaxSpeed : m_Speed);
    // Only the outermost container refills the budget. Two nested ones at speed 60 would ask for
    // 3600 inner passes, but inner and outer passes draw on the same kMaxSpeed.
    if (s_FastForwardDepth == 0)
        s_FastForwardPassesLeft = kMaxSpeed;
    ++s_FastForwardDepth;
    // The loop tests this flag, so a value left over from earlier would stop it before the first
    // pass.
    params->m_Done = false;
    for (unsigned int pass = 0; pass < passes && !params->m_Done && s_FastForwardPassesLeft; ++pass) {
        // Looked up again in every pass, because the pass before may have marked the sprite for
        // deletion.
        CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
        if (sprite && sprite->IsMarkedForDeletion()) {
            params->m_Done = true;
            break;
        }
        // Every fast-forward of the step shares one budget of passes too; the first pass of each
        // update is the brick's own step and always runs.
        if (pass > 0 && !CPlayLimits::Spend(CPlayLimits::eFastForwardPasses))
            break;
        // Taken off before the children run, so that a fast-forward among them sees what is really
        // left.
        --s_FastForwardPassesLeft;
        CBrickPlugInSimultaneous::Update(params);
    }
    // Every way out of the loop has to come through here. A return from inside it would leave the
    // depth raised, and the budget would not be refilled again.
    --s_FastForwardDepth;
}

// ======================================================================================
// Sequence
// ======================================================================================

namespace {

const unsigned int s_AdvanceID = CMessage::GetMessageTypeID("AdvanceToNextItemInSequence");

// Asks for the ID again while the constant is still 0, as it is when a call comes before this
// file's static objects are initialised.
unsigned int AdvanceMessageID()
{
    return s_AdvanceID ? s_AdvanceID : CMessage::GetMessageTypeID("AdvanceToNextItemInSequence");
}

}  // namespace

void CBrickPlugInSequence::AddProperties()
{
    auto d = Declare<CBrickPlugInSequence>();
    d.PropertyArray("Steps", &CBrickPlugInSequence::m_NumSteps, &CBrickPlugInSequence::m_Steps,
                    CBrickPlugInSlotElement("Step"))
        .Capacity(&CBrickPlugInSequence::m_StepsCapacity);
    d.Uint("Current Step Index", &CBrickPlugInSequence::m_CurrentStepIndex)
        .Units("0 based")
        .Editable(eNotEditable)
        .OmitFromTextIfDefault();
    d.List("When Done", &CBrickPlugInSequence::m_WhenDone, &DoneOptionsArray)
        .Default("Repeat Sequence")
        .FallBackToDefault()
        .OmitFromTextIfDefault();
}

CBrickPlugInSequence::CBrickPlugInSequence() { InitProperties(); }
CBrickPlugInSequence::~CBrickPlugInSequence() { FreeProperties(); }

// Adding goes through the array property, found by its count member, so that count, capacity and
// storage change together. The new slot holds an object pointer, which is written directly: the
// step itself is stored, not a copy.
void CBrickPlugInSequence::AppendStep(CBrickPlugIn* step)
{
    auto* property =
        static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindPropertyByMember(&CBrickPlugInSequence::m_NumSteps));
    CInstanceData* slot = property->AddItem(AsInstanceData(this));
    *reinterpret_cast<CObject**>(slot) = step;
}

void CBrickPlugInSequence::RestartFromBegining(CRestartParams* params)
{
    // Set before the base class restarts, so that it works with step 0 and not with the step that
    // was current.
    m_CurrentStepIndex = 0;
    CBrickPlugInProxy::RestartFromBegining(params);
}

// A finished step is not a finished sequence, so the flag is cleared and set again only when the
// index is past the end. With three steps and eStop, finishing step 2 moves the index to 3 and the
// sequence is done; a repeating one is back at 0 by then. The next step first runs in the next
// update. An empty sequence is done in every update.
void CBrickPlugInSequence::Update(CUpdateParams* params)
{
    CBrickPlugInProxy::Update(params);
    if (params->m_Done) {
        params->m_Done = false;
        AdvanceToNextItemInSequence();
    }
    if (m_CurrentStepIndex >= m_NumSteps)
        params->m_Done = true;
}

void CBrickPlugInSequence::AdvanceToNextItemInSequence()
{
    // A stopped sequence that keeps receiving advance messages stays past the end instead of
    // wrapping round to its first step.
    if (m_CurrentStepIndex != 0xFFFFFFFFu)
        ++m_CurrentStepIndex;
    if (m_CurrentStepIndex >= m_NumSteps && m_WhenDone == eRepeatSequence) {
        CRestartParams restart;
        // The call is virtual, so a random order sequence shuffles its steps anew for each round.
        RestartFromBegining(&restart);
    }
    // A stopped sequence past its end and an empty slot both have nothing to start.
    if (m_CurrentStepIndex < m_NumSteps && m_Steps[m_CurrentStepIndex]) {
        CRestartParams restart;
        m_Steps[m_CurrentStepIndex]->RestartFromBegining(&restart);
    }
}

void CBrickPlugInSequence::HandleMessage(CMessage* message)
{
    // The children see the message first. If a sequence nested in this one advances, it marks the
    // message handled and this one stays where it is, so a single message moves a single sequence.
    CBrickPlugInProxy::HandleMessage(message);
    if (message->GetTypeID() == AdvanceMessageID() && !message->m_Handled) {
        AdvanceToNextItemInSequence();
        message->m_Handled = 1;
    }
}

// ======================================================================================
// Random order sequence
// ======================================================================================

void CBrickPlugInRandomOrderSequence::AddProperties() {}
CBrickPlugInRandomOrderSequence::CBrickPlugInRandomOrderSequence() { InitProperties(); }
CBrickPlugInRandomOrderSequence::~CBrickPlugInRandomOrderSequence() { FreeProperties(); }

// Swaps each step with a randomly picked one, in place, so the new order remains in m_Steps. Only
// pointers change places; no step is lost or doubled. An empty sequence draws no random number.
void CBrickPlugInRandomOrderSequence::RestartFromBegining(CRestartParams* params)
{
    const unsigned int count = m_NumSteps;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = NetRand.Rand(count);
        CBrickPlugIn* step = m_Steps[i];
        m_Steps[i] = m_Steps[j];
        m_Steps[j] = step;
    }
    // Comes after the shuffle so that the restart begins with the new first step.
    CBrickPlugInSequence::RestartFromBegining(params);
}

// ======================================================================================
// Conversions offered by the property editor
// ======================================================================================

namespace {

// Wraps any plug-in (moved, not copied) as the only child of a new container of class T. The
// label names the plug-in's class without its "C" and without "BrickPlugin".
template <class T>
class CWrapInContainerTranslator : public CTranslator {
public:
    CWrapInContainerTranslator(const char* containerName, bool skipSameClass)
        : m_pContainerName(containerName), m_SkipSameClass(skipSameClass)
    {
    }

    // Returns the menu label, or null when the wrapping is not offered. For
    // CBrickPlugInChangeBrick and a sequence it reads "Sequence(ChangeBrick, ...)". The text lives
    // in m_Label, so the pointer holds only until the next call on this translator.
    const char* CanTranslate(CObject* object, CClassInfo** targetClass) override
    {
        if (!object || !object->IsA(CBrickPlugIn::SGetClassInfo()))
            return nullptr;
        // Compares the exact class, so a class derived from T can still be wrapped.
        if (m_SkipSameClass && object->GetClassInfo() == T::SGetClassInfo())
            return nullptr;
        if (targetClass)
            *targetClass = T::SGetClassInfo();
        CJString name = object->GetClassInfo()->GetNameNoC();
        name.ReplaceAllStringsNoCase(CJString("BrickPlugin"), CJString(""));
        m_Label = CJString(m_pContainerName);
        m_Label += "(";
        m_Label += name;
        m_Label += ", ...)";
        return m_Label.GetCharPtr();
    }

    CObject* DoTranslate(CObject* object) override
    {
        auto* plugIn = TemplateSafeCast<CBrickPlugIn>(object);
        if (!plugIn)
            return nullptr;
        T* container = new T;
        Wrap(container, plugIn);
        return container;
    }

private:
    // The overloads pick the right way to add a child at compile time, as the two container
    // classes have different methods for it.
    static void Wrap(CBrickPlugInSequence* container, CBrickPlugIn* plugIn) { container->AppendStep(plugIn); }
    static void Wrap(CBrickPlugInSimultaneous* container, CBrickPlugIn* plugIn) { container->Append(plugIn); }

    const char* m_pContainerName;
    bool m_SkipSameClass;
    CJString m_Label;
};

CGenericTranslator<CBrickPlugInSequence, CBrickPlugInRandomOrderSequence> s_ToRandomOrder("Random Order Sequence");
CGenericTranslator<CBrickPlugInSequence, CBrickPlugInSequence> s_ToSequence("Sequence");
// The two classes keep their children under different property names, so the source's and the
// target's name are both given.
CGenericTranslator<CBrickPlugInSimultaneous, CBrickPlugInSequence> s_SimultaneousToSequence("Simultaneous PlugIns",
                                                                                            "Steps", "Sequence");
CGenericTranslator<CBrickPlugInSequence, CBrickPlugInSimultaneous>
    s_SequenceToSimultaneous("Steps", "Simultaneous PlugIns", "Simultaneous");
CWrapInContainerTranslator<CBrickPlugInSequence> s_WrapInSequence("Sequence", false);
// The true keeps a simultaneous container from being wrapped in another one, whereas a sequence
// inside a sequence is allowed above.
CWrapInContainerTranslator<CBrickPlugInSimultaneous> s_WrapInSimultaneous("Simultaneous", true);

}  // namespace
