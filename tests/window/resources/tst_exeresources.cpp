// szegmens.exe's resources as Windows itself reads them, under Wine: the
// version block through the version API (GetFileVersionInfoW: the file and
// product version, the strings, the Hungarian descriptions, the
// copyright), each icon image as the icon loader makes it
// (CreateIconFromResourceEx) and drawn, the image Windows picks for each
// size, and the manifest as an activation context (per-monitor v2 DPI
// awareness, and comctl32.dll from the version 6 assembly). The expected
// values are the program's: version 1.0.0.0, shown as "1.00", the title of
// window/texts.h, and the copyright of LICENSE.
#include "texts.h"
#include "utf16.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The program, in Windows form (SZEGMENS_EXE is "Z:" and its path).
const std::wstring kProgram = [] {
    const std::string path = SZEGMENS_EXE;
    return std::wstring(path.begin(), path.end());
}();

const std::wstring kTitle = utf16(texts::kTitle);

std::vector<BYTE> versionBlock() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
    if (size == 0) {
        ADD_FAILURE() << "GetFileVersionInfoSizeW: error " << GetLastError();
        return {};
    }
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(kProgram.c_str(), 0, size, block.data())) {
        ADD_FAILURE() << "GetFileVersionInfoW: error " << GetLastError();
        return {};
    }
    return block;
}

TEST(VersionBlock, FixedFileAndProductVersionAre1000) {
    std::vector<BYTE> block = versionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // 1.0 in the high double word, 0.0 in the low.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u); // no debug, pre-release …
}

TEST(VersionBlock, StringsInHungarianShowTheVersionAs100) {
    std::vector<BYTE> block = versionBlock();
    ASSERT_FALSE(block.empty());
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translations), &length));
    ASSERT_EQ(length, sizeof(Translation));
    EXPECT_EQ(translations[0].language, 0x040E); // Hungarian
    EXPECT_EQ(translations[0].codePage, 1200);   // UTF-16

    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {
        {L"FileVersion", L"1.00"},
        {L"ProductVersion", L"1.00"},
        {L"FileDescription", kTitle.c_str()},
        {L"ProductName", kTitle.c_str()},
        {L"InternalName", L"szegmens"},
        {L"OriginalFilename", L"szegmens.exe"},
        // What Explorer's Details tab shows as the copyright.
        {L"LegalCopyright", L"Copyright (c) 2026 The szegmens authors. MIT License."},
    };
    for (const auto& string : strings) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040e04b0\\") + string.name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
            << "no " << std::string(path.begin(), path.end());
        EXPECT_EQ(std::wstring(value), string.value)
            << std::string(path.begin(), path.end()) << " differs";
    }
}

// The icon group's directory as it is stored in the resource.
#pragma pack(push, 2)
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

struct Module {
    HMODULE handle = LoadLibraryExW(kProgram.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ~Module() {
        if (handle != nullptr) {
            FreeLibrary(handle);
        }
    }
};

// A resource's bytes, or an empty span.
struct Bytes {
    BYTE* data = nullptr;
    DWORD size = 0;
};

Bytes resource(HMODULE module, int id, const wchar_t* type) {
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) {
        return {};
    }
    const HGLOBAL loaded = LoadResource(module, found);
    return {static_cast<BYTE*>(LockResource(loaded)), SizeofResource(module, found)};
}

// ICON drawn onto a WIDTH x HEIGHT 32-bit image filled with KEY: its pixels
// as 0xRRGGBB.
std::vector<std::uint32_t> drawn(HICON icon, int width, int height, std::uint32_t key) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (dc != nullptr && bitmap != nullptr) {
        const HGDIOBJ old = SelectObject(dc, bitmap);
        auto* raw = static_cast<std::uint32_t*>(bits);
        std::fill(raw, raw + width * height, key);
        if (DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL)) {
            GdiFlush();
            for (int i = 0; i < width * height; ++i) {
                pixels.push_back(raw[i] & 0xFFFFFFu);
            }
        }
        SelectObject(dc, old);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    return pixels;
}

struct Image {
    int width;
    int height;
    int bits;
    int colours;
};

// The group holds exactly these, in this order.
constexpr Image kImages[] = {{32, 32, 1, 2}, {32, 32, 4, 16}, {16, 16, 4, 16}};

TEST(IconGroup, HoldsExactlyTheThreeImagesAndEachLoads) {
    Module module;
    ASSERT_NE(module.handle, nullptr) << "LoadLibraryExW: error " << GetLastError();
    const Bytes group = resource(module.handle, 1, RT_GROUP_ICON);
    ASSERT_NE(group.data, nullptr) << "no icon group 1";
    ASSERT_GE(group.size, sizeof(GroupHeader));
    const auto* header = reinterpret_cast<const GroupHeader*>(group.data);
    EXPECT_EQ(header->type, 1); // icons, not cursors
    ASSERT_EQ(header->count, std::size(kImages));
    ASSERT_EQ(group.size, sizeof(GroupHeader) + std::size(kImages) * sizeof(GroupEntry));
    const auto* entries = reinterpret_cast<const GroupEntry*>(group.data + sizeof(GroupHeader));

    constexpr std::uint32_t kKey = 0xFF00FF; // magenta, in no image
    for (std::size_t i = 0; i < std::size(kImages); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const Image& expected = kImages[i];
        const GroupEntry& entry = entries[i];
        EXPECT_EQ(entry.width, expected.width);
        EXPECT_EQ(entry.height, expected.height);
        EXPECT_EQ(entry.bitCount, expected.bits);
        EXPECT_EQ(entry.colourCount, expected.colours);

        const Bytes image = resource(module.handle, entry.id, RT_ICON);
        ASSERT_NE(image.data, nullptr) << "no icon image " << entry.id;
        EXPECT_EQ(image.size, entry.bytes);
        const HICON icon = CreateIconFromResourceEx(image.data, image.size, TRUE, 0x00030000,
                                                    expected.width, expected.height, 0);
        ASSERT_NE(icon, nullptr) << "CreateIconFromResourceEx: error " << GetLastError();
        ICONINFO iconInfo{};
        ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
        BITMAP mask{};
        GetObjectW(iconInfo.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, expected.width);
        // Without a colour bitmap the mask holds both halves.
        EXPECT_EQ(mask.bmHeight,
                  iconInfo.hbmColor != nullptr ? expected.height : 2 * expected.height);
        DeleteObject(iconInfo.hbmMask);
        if (iconInfo.hbmColor != nullptr) {
            DeleteObject(iconInfo.hbmColor);
        }

        const std::vector<std::uint32_t> pixels =
            drawn(icon, expected.width, expected.height, kKey);
        DestroyIcon(icon);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(expected.width * expected.height));
        std::set<std::uint32_t> opaque(pixels.begin(), pixels.end());
        const bool transparent = opaque.erase(kKey) > 0;
        if (expected.bits == 1) {
            // Opaque, the corners filled: its two colours everywhere.
            EXPECT_FALSE(transparent);
            EXPECT_EQ(opaque.size(), 2u);
        } else {
            // A picture, not a block: more than two colours, within the palette.
            EXPECT_GT(opaque.size(), 2u);
            EXPECT_LE(opaque.size(), 16u);
        }
    }
}

TEST(IconGroup, WindowsPicksEachImageForItsSize) {
    Module module;
    ASSERT_NE(module.handle, nullptr);
    const Bytes group = resource(module.handle, 1, RT_GROUP_ICON);
    ASSERT_NE(group.data, nullptr);
    // The caption's small icon, the large icon in colour and in two colours.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(group.data, TRUE, 16, 16, LR_DEFAULTCOLOR), 3);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(group.data, TRUE, 32, 32, LR_DEFAULTCOLOR), 2);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(group.data, TRUE, 32, 32, LR_MONOCHROME), 1);
    for (const int size : {16, 32}) {
        const HANDLE icon =
            LoadImageW(module.handle, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << "LoadImageW at " << size << " px: error " << GetLastError();
        if (icon != nullptr) {
            DestroyIcon(static_cast<HICON>(icon));
        }
    }
}

// The manifest as Windows applies it when the program starts: it parses,
// its common controls are version 6, and its DPI awareness per monitor,
// version 2.
TEST(Manifest, GivesCommonControls6AndPerMonitorV2Awareness) {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = kProgram.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "CreateActCtxW: error " << GetLastError();

    wchar_t awareness[64] = {};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, context,
                                     L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"dpiAwareness", awareness, std::size(awareness), &written))
        << "no dpiAwareness: error " << GetLastError();
    EXPECT_EQ(std::wstring(awareness), L"PerMonitorV2");

    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context, &cookie));
    const HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(context);
    ASSERT_NE(comctl32, nullptr) << "LoadLibraryW(comctl32.dll): error " << GetLastError();
    // The version 6 DLL is the one of the side-by-side assembly, not the
    // system folder's (version 5, which DllGetVersion under Wine reports
    // for both).
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(comctl32, path, MAX_PATH);
    std::wstring folder(path);
    for (wchar_t& c : folder) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    EXPECT_NE(
        folder.find(L"\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
        std::wstring::npos)
        << "comctl32.dll came from " << std::string(folder.begin(), folder.end());
    FreeLibrary(comctl32);
}

} // namespace
