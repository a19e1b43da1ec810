// Test helper: keyboard keys (key codes such as 42 for the left Shift) held down for the length
// of a scope, as the editors read modifiers from the keyboard's state.
#pragma once

#include <initializer_list>
#include <vector>

#include "app/Keyboard.h"

class CHeldKeys {
public:
    explicit CHeldKeys(std::initializer_list<unsigned int> keys) : m_Keys(keys) { Press(); }
    explicit CHeldKeys(std::vector<unsigned int> keys) : m_Keys(std::move(keys)) { Press(); }
    ~CHeldKeys()
    {
        for (unsigned int key : m_Keys)
            CKeyboard::Instance().SetKeyUp(key);
    }
    CHeldKeys(const CHeldKeys&) = delete;
    CHeldKeys& operator=(const CHeldKeys&) = delete;

private:
    void Press()
    {
        for (unsigned int key : m_Keys)
            CKeyboard::Instance().SetKeyDown(key);
    }
    std::vector<unsigned int> m_Keys;
};
