// InterpretDream on the dictionary built into the program.
#include "dictionary.h"

namespace dreambook {

char* InterpretDream(const char* key, InterpretBuffer& out)
{
    return InterpretDream(BuiltinDictionary(), key, out);
}

} // namespace dreambook
