#pragma once

#include <string>
#include <utility>

// The word that opens the debug view when no other is set.
inline constexpr const char* DefaultAccessWord = "pivolank";

// What the main window does with the characters typed on it, before the focused element sees
// them: Enter as the very first key starts the update run, and typing the access word opens
// the debug view. TypedBuffer is kept here and never emptied, so once anything else was typed
// Enter no longer starts the run and the word only matches after Backspace removed the rest.
// The window passes characters only (Tab, arrows and Alt combinations are none).
class KeyPreview {
public:
    struct Outcome {
        bool startRun = false;
        bool openDebugView = false;
    };

    explicit KeyPreview(std::string accessWord = DefaultAccessWord);

    // One character: 13 (Enter), 8 (Backspace) or a printable one; other control characters
    // are not part of the buffer and change nothing.
    Outcome Typed(char character, bool command1Enabled);

    const std::string& TypedBuffer() const { return typedBuffer_; }

private:
    std::string accessWord_;
    std::string typedBuffer_;
};
