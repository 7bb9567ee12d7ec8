#pragma once

#include <string>
#include <utility>

// The word that opens the debug view when no other is set.
inline constexpr const char* DefaultAccessWord = "pivolank";

// A key pressed on the window, as any toolkit can tell it.
struct KeyStroke {
    enum class Kind {
        Enter,
        Backspace,
        Escape,
        Tab,
        Arrow,
        Modifier, // Shift, Control, Alt, Caps Lock and the like alone, an accent waiting for its letter
        Other,
    };
    Kind kind = Kind::Other;
    // What the key types, in the system's code page; empty for a key that types nothing (F1,
    // Home). Not looked at with Control, whose characters differ by toolkit.
    std::string text;
    // The key's character on the keyboard when it has one of the ASCII range (letters in
    // upper case: "C" for Control+C), else 0.
    char asciiKey = 0;
    bool alt = false;
    bool control = false;
    bool meta = false;
};

// The characters a key types on the window, as the window's keyboard types them: Enter 13,
// Backspace 8, Esc 27, Control with a letter its control character (Control+C is 3), Control
// with any other character key that character, any other key its text. Tab and the arrows
// move around the window, and Alt (the access keys) and Meta combinations belong to the
// window and the desktop: they type nothing.
std::string CharactersTyped(const KeyStroke& key);

// Enter alone or with Shift, which types 13 (Control+M types 13 too, but is no Enter).
bool IsEnter(const KeyStroke& key);

// What the main window does with the keys pressed on it, before the focused element sees
// them: Enter as the very first key starts the update run, and typing the access word opens
// the debug view. TypedBuffer holds the characters typed (CharactersTyped); it is never
// emptied, so once any other character was typed (Esc too) Enter no longer starts the run
// and the word only matches after Backspace removed the rest. Any other key but Tab, the
// arrows, Alt and Meta combinations and the modifiers alone (F1, Home, Delete, Control+F5)
// types nothing and disarms Enter for good: nobody who pressed a key to get rid of the window
// starts the run with Enter.
class KeyPreview {
public:
    struct Outcome {
        bool startRun = false;
        bool openDebugView = false;
    };

    explicit KeyPreview(std::string accessWord = DefaultAccessWord);

    Outcome Pressed(const KeyStroke& key, bool command1Enabled);

    const std::string& TypedBuffer() const { return typedBuffer_; }

private:
    // One character: 8 (Backspace) removes the last one; any other is appended. True when
    // the buffer is then the access word.
    bool Typed(char character);

    std::string accessWord_;
    std::string typedBuffer_;
    bool enterDisarmed_ = false;
};
