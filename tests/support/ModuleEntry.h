#pragma once

#include "core/ProgramModule.h"

namespace almanova::test {

// The module the build made, handed to the program's parts as app/ hands over the program's.
inline TProgramModule& BuiltModule()
{
    static TProgramModule module({QStringLiteral(ALMANOVA_MODULE)});
    return module;
}

// While it lives, the program's parts get a module looked for where none is, as in a program whose
// module is missing.
class TWithoutModule {
public:
    TWithoutModule() { SetProgramModule(&FNone); }
    ~TWithoutModule() { SetProgramModule(&BuiltModule()); }
    TWithoutModule(const TWithoutModule&) = delete;
    TWithoutModule& operator=(const TWithoutModule&) = delete;

private:
    TProgramModule FNone{{QStringLiteral("/nonexistent/") + QLatin1String(ProgramModuleFile)}};
};

} // namespace almanova::test
