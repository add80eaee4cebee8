/*
 * Produces the PNG bytes of a program's icon at a requested square size. An icon handle is taken
 * from the executable or, failing that, from the shell, then scaled and encoded through WIC into a
 * memory stream. The encoding needs COM initialised on the calling thread. A failure at any stage
 * gives an empty vector.
 */
#include "win32_platform.h"
#include "win32_text.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <wincodec.h>

namespace {

// Accepts null, so the cleanup can run over the whole set whichever step failed.
template <typename T> void release(T *&object)
{
    if (object)
        object->Release();
    object = nullptr;
}

std::vector<std::uint8_t> iconToPng(HICON icon, int size)
{
    std::vector<std::uint8_t> bytes;
    IWICImagingFactory *factory = nullptr;
    IWICBitmap *bitmap = nullptr;
    IWICBitmapScaler *scaler = nullptr;
    IStream *stream = nullptr;
    IWICBitmapEncoder *encoder = nullptr;
    IWICBitmapFrameEncode *frame = nullptr;
    const auto edge = static_cast<UINT>(size);
    // Each step uses objects made by the ones before it. The chain stops at the first failure and
    // leaves the later pointers null.
    bool ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                  reinterpret_cast<void **>(&factory)))
        && SUCCEEDED(factory->CreateBitmapFromHICON(icon, &bitmap)) && SUCCEEDED(factory->CreateBitmapScaler(&scaler))
        && SUCCEEDED(scaler->Initialize(bitmap, edge, edge, WICBitmapInterpolationModeFant))
        && (stream = SHCreateMemStream(nullptr, 0)) != nullptr
        && SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder))
        && SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache))
        && SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr));
    if (ok) {
        frame->SetSize(edge, edge);
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        frame->SetPixelFormat(&format);
        // The frame has to be committed before the encoder; only after both does the stream hold a
        // complete PNG.
        ok = SUCCEEDED(frame->WriteSource(scaler, nullptr)) && SUCCEEDED(frame->Commit())
            && SUCCEEDED(encoder->Commit());
    }
    ULARGE_INTEGER streamSize{};
    // Writing leaves the stream position at the end, so it is reset before the bytes are read
    // back.
    if (ok && SUCCEEDED(IStream_Size(stream, &streamSize)) && SUCCEEDED(IStream_Reset(stream))) {
        bytes.resize(static_cast<size_t>(streamSize.QuadPart));
        if (FAILED(IStream_Read(stream, bytes.data(), static_cast<ULONG>(bytes.size()))))
            bytes.clear();
    }
    release(frame);
    release(encoder);
    release(stream);
    release(scaler);
    release(bitmap);
    release(factory);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> Win32Platform::programIconPng(const std::string &source, int size)
{
    // Sizes are bounded before anything is allocated.
    if (size < 16 || size > 256)
        size = 96;
    const std::wstring path = win32Text::toUtf16(source);
    if (path.empty())
        return {};
    HICON icon = nullptr;
    const std::wstring lower = win32Text::asciiLower(path);
    if (lower.size() >= 5 && win32Text::endsWith(lower, L".exe"))
        PrivateExtractIconsW(path.c_str(), 0, size, size, &icon, nullptr, 1, 0);
    // Shortcuts, other files and executables that gave no icon get the shell's icon, whose own
    // size may differ; iconToPng scales it to the requested one.
    if (!icon) {
        SHFILEINFOW info{};
        if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_ICON))
            icon = info.hIcon;
    }
    if (!icon)
        return {};
    std::vector<std::uint8_t> png = iconToPng(icon, size);
    // Both sources hand over a handle that the caller must destroy, and the PNG no longer depends
    // on it.
    DestroyIcon(icon);
    return png;
}
