#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value.c_str());
    }
    ~ScopedVariable()
    {
        Set(old_ ? old_->c_str() : nullptr);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Unset when there is no value (on Windows an empty value unsets too).
    void Set(const char* value) const
    {
#ifdef _WIN32
        _putenv_s(name_, value ? value : "");
#else
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
#endif
    }

    const char* name_;
    std::optional<std::string> old_;
};
