// A service that an area above the player's records registers when the program starts, so the
// records reach it without naming that area: one static pointer per service class, read at each
// use, null while nothing is registered.
#pragma once

#include "runtime/Fatal.h"

template <class T>
class CRegisteredService {
public:
    virtual ~CRegisteredService() = default;

    // The service registered, or null.
    static T* Get() { return s_pService; }
    // The service registered; a program without it ends with the fatal message.
    static T& Required(const char* title, const char* text)
    {
        if (!s_pService)
            FatalSystemMessage(title, text);
        return *s_pService;
    }
    // Registers the service (null: none); the caller keeps it alive while it is registered.
    static void Register(T* service) { s_pService = service; }

private:
    // Constant-initialised, so a registration made while the program's objects are built is kept.
    static inline T* s_pService = nullptr;
};
