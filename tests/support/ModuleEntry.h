#pragma once

#include "core/ProgramModule.h"

// Takes the linked-in entry of the program's module away while it lives: the code under test then
// looks for the module file, which lies beside no test program, as in a program whose module is
// missing.
namespace almanova::test {

class TWithoutModuleEntry {
public:
    TWithoutModuleEntry(const char* name, QFunctionPointer linkedIn)
        : FName(name)
        , FLinkedIn(linkedIn)
    {
        ProvideModuleEntry(FName, nullptr);
    }
    ~TWithoutModuleEntry() { ProvideModuleEntry(FName, FLinkedIn); }
    TWithoutModuleEntry(const TWithoutModuleEntry&) = delete;
    TWithoutModuleEntry& operator=(const TWithoutModuleEntry&) = delete;

private:
    const char* FName;
    QFunctionPointer FLinkedIn;
};

} // namespace almanova::test
