// Start-up and shut-down hooks: tiny static objects that run a function during static
// initialisation (registration tables) or once at process exit.
#pragma once

// A global instance runs its function once, from its constructor, during static
// initialisation. Used to fill registration tables (blit modes, image readers...).
class CKickStart {
public:
    using Function = void (*)();
    explicit CKickStart(Function function);
};

// A global instance keeps a function and runs it once from its destructor, during the
// process's exit processing.
class CCallAtShutdown {
public:
    using Function = void (*)();
    explicit CCallAtShutdown(Function function);
    ~CCallAtShutdown();
    CCallAtShutdown(const CCallAtShutdown&) = delete;
    CCallAtShutdown& operator=(const CCallAtShutdown&) = delete;

    // Runs the function now if it is still set, and clears it (it never runs twice).
    void CallNow();

private:
    Function m_pFunction;
};
