// The interface through which persistent objects receive notifications from a publisher.
#pragma once

class CObject;

class CSubscriber {
public:
    virtual void MessageFromPublisher(CObject* publisher, const char* message);

protected:
    // Never deleted through this interface; the object that derives from it owns its lifetime.
    ~CSubscriber() = default;
};
