// SPDX-License-Identifier: MIT
// Checks an ICC profile's header before handing it to Little CMS.
#include "IccProfiles.h"

namespace clipview {

namespace {

// The header, and the count of tags right after it.
constexpr std::size_t kHeaderBytes = 128 + 4;
constexpr std::size_t kColourSpaceOffset = 16;

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Abstract profiles, device links and named colours describe no picture's or screen's colours.
bool DescribesDevice(cmsProfileClassSignature deviceClass)
{
    return deviceClass == cmsSigInputClass || deviceClass == cmsSigDisplayClass || deviceClass == cmsSigOutputClass
           || deviceClass == cmsSigColorSpaceClass;
}

} // namespace

ProfileHandle OpenProfile(std::span<const std::uint8_t> bytes, cmsColorSpaceSignature colourSpace)
{
    if (bytes.size() < kHeaderBytes)
        return nullptr;
    // A profile stating more bytes than it came with was cut short.
    const std::uint32_t size = BigEndian32(bytes.data());
    if (size < kHeaderBytes || size > bytes.size() || BigEndian32(&bytes[kColourSpaceOffset]) != colourSpace)
        return nullptr;
    ProfileHandle profile(cmsOpenProfileFromMem(bytes.data(), size));
    if (profile && !DescribesDevice(cmsGetDeviceClass(profile.get())))
        profile.reset();
    return profile;
}

} // namespace clipview
