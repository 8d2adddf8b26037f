#pragma once

// How many of each the module has: the sizes of the record's arrays, the window's rows and the
// dialogs' user rows all follow from these.
namespace morvel {

inline constexpr int kUserCount = 4;
inline constexpr int kInputCount = 8;
inline constexpr int kSpecialCount = 6; // special entries: two output confirmations, HIJACK, Arm/Disarm, two unused
inline constexpr int kEdgeCount = 2;
inline constexpr int kOutputCount = 2;

} // namespace morvel
