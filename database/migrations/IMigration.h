#pragma once

// One migration step: turns an account database of one schema version into the next. A step
// object runs once; execute() is true when the step is done.
class IMigration
{
public:
    virtual ~IMigration() = default;
    virtual bool execute() = 0;
};
