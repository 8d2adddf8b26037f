/*
 * Checks the Windows side of the serial layer: reading port names from the registry, turning names
 * into device paths, and the errors and hints an open gives. An RAII registry key under
 * HKEY_CURRENT_USER holds the test's own values, and it is deleted again when the test ends.
 * MakeSystemPort takes a callback that describes the ports present now, and that description goes
 * into the hint for a missing port. The tests against a real module run only when MORVEL_TEST_PORT
 * names a port, and they are skipped otherwise.
 */
#include "link/link_interfaces.h"
#include "link/open_failure_hint.h"
#include "link/port_list.h"
#include "link/registry_ports.h"
#include "link/system_port.h"

#include "test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace morvel {
namespace {

// A registry key of the test's own under HKEY_CURRENT_USER, removed again afterwards.
class OwnRegistryKey {
public:
    // The key path is made unique through OwnName, so parallel or leftover runs do not share
    // values.
    OwnRegistryKey() : path_(QStringLiteral("Software\\") + OwnName(QStringLiteral("org.morvel.loader.test")))
    {
        // Created with full access so that Set can write values and the destructor can delete the
        // tree.
        RegCreateKeyExW(HKEY_CURRENT_USER, path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    ~OwnRegistryKey()
    {
        // The handle is closed before the tree is deleted; the deletion goes by path from
        // HKEY_CURRENT_USER and needs no open handle.
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path().c_str());
    }
    // Copying is deleted because a copy would close the same handle and delete the same tree a
    // second time.
    OwnRegistryKey(const OwnRegistryKey&) = delete;
    OwnRegistryKey& operator=(const OwnRegistryKey&) = delete;

    std::wstring path() const { return path_.toStdWString(); }
    // Writes a REG_SZ value under the given value name.
    void Set(const wchar_t* name, const std::wstring& data)
    {
        // The byte count includes the terminating NUL: "COM2" is 5 wide characters, so 10 bytes.
        RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       DWORD((data.size() + 1) * sizeof(wchar_t)));
    }

private:
    QString path_;
    HKEY key_ = nullptr;
};

// The names come from the values' data ("COM2"), not from their names ("\\Device\\Serial1").
TEST(RegistryPorts, ListsTheValuesDataSortedAsTextWithoutNumericOrder)
{
    OwnRegistryKey key;
    key.Set(L"\\Device\\Serial1", L"COM2");
    key.Set(L"\\Device\\VCP0", L"COM10");
    key.Set(L"\\Device\\Serial0", L"COM1");
    const QStringList names = PortNamesInRegistry(HKEY_CURRENT_USER, key.path().c_str());
    // The registry's enumeration order is not asserted; only the order after SortPortNames is
    // checked.
    EXPECT_EQ(names.size(), 3);
    // In text order "COM10" comes before "COM2", because '1' sorts before '2' at the fourth
    // character.
    EXPECT_EQ(SortPortNames(names), (QStringList{"COM1", "COM10", "COM2"}));
}

TEST(RegistryPorts, StopAtTheFirstValueWhoseDataDoesNotFit)
{
    OwnRegistryKey key;
    key.Set(L"a", L"COM1");
    key.Set(L"b", std::wstring(200, L'X')); // 402 bytes: more than the 256 bytes of room
    key.Set(L"c", L"COM3");
    // The test expects enumeration in the order the values were written, so "c" after the
    // oversized "b" is never reached even though it would fit.
    EXPECT_EQ(PortNamesInRegistry(HKEY_CURRENT_USER, key.path().c_str()), QStringList{"COM1"});
}

TEST(RegistryPorts, MissingKeyListsNothing)
{
    const std::wstring missing = (QStringLiteral("Software\\") + OwnName(QStringLiteral("no-such-key"))).toStdWString();
    // A key that does not exist gives an empty list, not an error.
    EXPECT_TRUE(PortNamesInRegistry(HKEY_CURRENT_USER, missing.c_str()).isEmpty());
}

TEST(Win32Port, EveryNameIsOpenedInItsDeviceForm)
{
    // A bare name gets the "\\\\.\\" prefix; this applies to COM1 as well as COM10.
    EXPECT_EQ(DevicePath(QStringLiteral("COM10")), QStringLiteral("\\\\.\\COM10"));
    EXPECT_EQ(DevicePath(QStringLiteral("COM1")), QStringLiteral("\\\\.\\COM1"));
    // A name already in device form is left as it is, with no second prefix.
    EXPECT_EQ(DevicePath(QStringLiteral("\\\\.\\COM3")), QStringLiteral("\\\\.\\COM3"));
}

TEST(Win32Port, MissingPortGivesTheSystemsNumberAndThePortsPresent)
{
    // The callback stands for the ports present on the system; the hint lists exactly what it
    // returns.
    const std::unique_ptr<ModulePort> port = MakeSystemPort([] { return DescribeNames({"COM1", "COM3"}); });
    ASSERT_TRUE(port->SetPortName(QStringLiteral("COM231")).ok());
    const PortResult result = port->Open();
    // Number 2 is paired with the hint that the port does not exist.
    EXPECT_EQ(result.error, QStringLiteral("Unable to open com port (win error code: 2)"));
    EXPECT_EQ(result.hint, QStringLiteral("There is no port COM231. The ports present now: COM1, COM3."));
    EXPECT_FALSE(port->IsOpen());
    // After a failed open, a write still goes to the system and fails with its error number.
    EXPECT_EQ(port->Write("*2*1").error, QStringLiteral("WriteFile function failed (win error code: 6)"));
}

// A port with the simulated module behind it (scripts/windows --check maps one onto the
// simulator's pseudo-terminal and names it in MORVEL_TEST_PORT).
QString ModulePortName()
{
    // An empty result makes each module test skip.
    return qEnvironmentVariable("MORVEL_TEST_PORT");
}

// Counts receptions so the test can accept a reply delivered in any number of pieces.
class Replies final : public PortListener {
public:
    void OnReception(std::string_view bytes) override
    {
        received.append(bytes.data(), qsizetype(bytes.size()));
        ++receptions;
    }
    // Keeps only the last loss message.
    void OnPortLost(const QString& error) override { lost = error; }
    QByteArray received;
    int receptions = 0;
    QString lost;
};

TEST(Win32PortOnAModule, ReadingRunsReplyReachesTheListenerWhole)
{
    if (ModulePortName().isEmpty())
        GTEST_SKIP() << "no module port (MORVEL_TEST_PORT); scripts/windows --check gives one";
    const std::unique_ptr<ModulePort> port = MakeSystemPort({});
    Replies replies;
    port->SetListener(&replies);
    ASSERT_TRUE(port->SetPortName(ModulePortName()).ok());
    const PortResult opened = port->Open();
    ASSERT_TRUE(opened.ok()) << opened.error.toStdString() << ' ' << opened.hint.toStdString();
    ASSERT_TRUE(port->Write("*3*1").ok());
    // The reading run's reply: 1700 image bytes and the closing "*1", one reception or many.
    EXPECT_TRUE(ProcessEventsUntil([&] { return replies.received.size() >= 1703; }, std::chrono::seconds(10)))
        << replies.received.size();
    // The reply must end in the closing "*1", whatever arrived before it.
    EXPECT_TRUE(replies.received.endsWith("*1"));
    EXPECT_GE(replies.receptions, 1);
    // No loss may be reported during a normal reading run.
    EXPECT_TRUE(replies.lost.isEmpty());
    // Close must leave IsOpen false at once.
    port->Close();
    EXPECT_FALSE(port->IsOpen());
}

TEST(Win32PortOnAModule, ASecondOpenOfAnOpenPortIsRefusedAsInUse)
{
    if (ModulePortName().isEmpty())
        GTEST_SKIP() << "no module port (MORVEL_TEST_PORT); scripts/windows --check gives one";
    const std::unique_ptr<ModulePort> first = MakeSystemPort({});
    const std::unique_ptr<ModulePort> second = MakeSystemPort({});
    ASSERT_TRUE(first->SetPortName(ModulePortName()).ok());
    ASSERT_TRUE(first->Open().ok());
    // The second port uses the lower-case name, so the refusal also shows that letter case does
    // not matter to the system.
    ASSERT_TRUE(second->SetPortName(ModulePortName().toLower()).ok());
    const PortResult refused = second->Open();
    // Number 5 is paired with the in-use hint below.
    EXPECT_EQ(refused.error, QStringLiteral("Unable to open com port (win error code: 5)"));
    // The hint repeats the name exactly as it was given, here in lower case.
    EXPECT_EQ(refused.hint, ModulePortName().toLower() + QStringLiteral(" is in use by another program: close it and try again."));
    first->Close();
    // Once the first port is closed, the same object that was refused can open.
    EXPECT_TRUE(second->Open().ok()) << "the port is free again once closed";
    second->Close();
}

} // namespace
} // namespace morvel
