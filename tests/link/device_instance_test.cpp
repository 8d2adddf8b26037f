/*
 * Parses device instance id strings into USB vendor id, product id and serial number, driving one
 * parameterised test with a table of named cases. Each case feeds its id to
 * `ParseDeviceInstanceId` and compares all three fields. The cases cover a plain USB id,
 * lower-case hex, an FTDI driver id whose serial loses its trailing character, a built-in port
 * with no USB ids, and an empty string.
 */
#include "link/device_instance.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

struct InstanceCase {
    const char* name;
    const char* id;
    std::optional<std::uint16_t> vendor;
    std::optional<std::uint16_t> product;
    const char* serial;
};

// Test names come from each case's `name` through the instantiation's name generator.
class DeviceInstanceIds : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(DeviceInstanceIds, GiveTheAdaptersIdentity)
{
    const InstanceCase& c = GetParam();
    const DeviceInstance device = ParseDeviceInstanceId(QString::fromUtf8(c.id));
    EXPECT_EQ(device.vendorId, c.vendor);
    EXPECT_EQ(device.productId, c.product);
    EXPECT_EQ(device.serialNumber, QString::fromUtf8(c.serial));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceInstanceIds,
    ::testing::Values(
        InstanceCase{"UsbWithSerial", "USB\\VID_0403&PID_6001\\A50285BI", 0x0403, 0x6001, "A50285BI"},
        InstanceCase{"UsbLowerCaseHex", "USB\\VID_1a86&PID_7523\\5&2E3AB5F&0&2", 0x1A86, 0x7523, ""},
        InstanceCase{"FtdiDriver", "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", 0x0403, 0x6001, "A50285BI"},
        InstanceCase{"BuiltInPort", "ACPI\\PNP0501\\1", std::nullopt, std::nullopt, ""},
        InstanceCase{"Empty", "", std::nullopt, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<InstanceCase>& info) { return info.param.name; });

} // namespace
} // namespace morvel
