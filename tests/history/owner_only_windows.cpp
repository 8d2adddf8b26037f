#include "owner_only.h"

#include <string>

#include <windows.h>
#include <aclapi.h>

namespace morvel::history {

// Reads the file's access list itself: an entry that lets anyone but the file's owner or the
// system itself (LocalSystem, which reads every file anyway) read or write its data fails the
// check, and so does a missing list, which lets everyone in. Qt's own reading of the rights
// (GetEffectiveRightsFromAcl) answers every right under Wine.
bool OnlyOwnerMayOpen(const QString& path)
{
    const std::wstring name = path.toStdWString();
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    constexpr ACCESS_MASK kDataAccess =
        FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system)) {
        LocalFree(descriptor);
        return false;
    }
    bool ownerMay = false;
    bool othersMay = list == nullptr;
    for (DWORD index = 0; list != nullptr && index < list->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(list, index, &entry) || static_cast<ACE_HEADER*>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & kDataAccess) == 0)
            continue;
        PSID holder = const_cast<DWORD*>(&allowed->SidStart);
        if (EqualSid(holder, owner))
            ownerMay = true;
        else if (!EqualSid(holder, system))
            othersMay = true;
    }
    FreeSid(system);
    LocalFree(descriptor);
    return ownerMay && !othersMay;
}

} // namespace morvel::history
