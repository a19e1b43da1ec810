// A read-only watcher of the running game: told which brick was hit, which was destroyed (the
// moment a blast, a change or a release does its work) and which acted without either, which
// script part ran, which sprite and which decoration was drawn. Nothing is told while none is
// installed, and a watcher must not change the game: it only looks at the object it is handed.
// Tests and tools install one to learn which kinds a level really exercised.
#pragma once

class CObject;

class CPlayfieldObserver {
public:
    enum CEvent {
        eBrickHit,        // a brick was hit by a ball or a shot
        eBrickDestroyed,  // a brick was destroyed (its own destruction done, before the score)
        eBrickActed,      // a brick did its work unhit and undestroyed (a trapped ball let its ball go)
        ePlugInRan,       // a script plug-in or action ran, or a script's printer printed
        eSpriteDrew,      // a sprite of the playfield was drawn: the object is its behaviour
        eDecorationDrew,  // a decoration of the level was drawn, or painted onto a canvas brick
    };

    virtual ~CPlayfieldObserver() = default;
    virtual void Observe(CEvent event, const CObject& object) = 0;

    // Installs the watcher (null: none); answers the previous one.
    static CPlayfieldObserver* Install(CPlayfieldObserver* observer)
    {
        CPlayfieldObserver* previous = s_pInstalled;
        s_pInstalled = observer;
        return previous;
    }
    // Tells the installed watcher, if any.
    static void Tell(CEvent event, const CObject& object)
    {
        if (s_pInstalled)
            s_pInstalled->Observe(event, object);
    }
    static bool IsInstalled() { return s_pInstalled != nullptr; }

private:
    static inline CPlayfieldObserver* s_pInstalled = nullptr;
};
