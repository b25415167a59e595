#pragma once
// Sets (or, with nullptr, removes) an environment variable for one scope; the
// time zone is read again so TZ takes effect at once.
#include <cstdlib>
#include <ctime>
#include <string>

namespace korvante::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        set(value);
    }
    ~ScopedEnv() { set(had_ ? old_.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value)
    {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
        tzset();
    }
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace korvante::test
