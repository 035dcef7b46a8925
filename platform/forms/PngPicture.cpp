#include "platform/forms/PngPicture.h"

#include "platform/system/Com.h"
#include "platform/system/ComPtr.h"
#include "platform/system/Exception.h"

#include <wincodec.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

void Check(HRESULT result) {
    if (FAILED(result))
        throw Exception(L"Cannot read the picture (error " +
                        std::to_wstring(static_cast<unsigned long>(result)) + L")");
}

// The imaging component is a COM server, reached only when a picture is first drawn.
HRESULT CreateImagingFactory(IWICImagingFactory** factory) {
    const HRESULT joined = JoinComApartment();
    if (FAILED(joined))
        return joined;
    return CreateComObject(CLSID_WICImagingFactory, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory));
}

} // namespace

Picture DecodePng(std::span<const unsigned char> png, COLORREF background) {
    ComPtr<IWICImagingFactory> factory;
    Check(CreateImagingFactory(factory.Receive()));
    ComPtr<IWICStream> stream;
    Check(factory->CreateStream(stream.Receive()));
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()),
                                       static_cast<DWORD>(png.size())));
    ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           decoder.Receive()));
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Receive()));
    ComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(converter.Receive()));
    Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0, WICBitmapPaletteTypeCustom));
    UINT width = 0, height = 0;
    Check(converter->GetSize(&width, &height));

    std::vector<BYTE> pixels(std::size_t{width} * height * 4);
    Check(
        converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data()));

    // Premultiplied colour plus the background's share: no dark fringe at the edges.
    const int backgroundChannels[3] = {GetBValue(background), GetGValue(background),
                                       GetRValue(background)};
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int transparency = 255 - pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            pixels[i + static_cast<std::size_t>(c)] =
                static_cast<BYTE>(pixels[i + static_cast<std::size_t>(c)] +
                                  (backgroundChannels[c] * transparency + 127) / 255);
        pixels[i + 3] = 255;
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down rows, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Picture picture;
    picture.Bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture.Bitmap)
        RaiseLastError(L"Cannot make the picture's bitmap");
    std::copy(pixels.begin(), pixels.end(), static_cast<BYTE*>(bits));
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    return picture;
}

void DrawPicture(HDC dc, const RECT& place, const Picture& picture, bool center, bool stretch) {
    const UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source)
        return; // nothing to draw with; the next paint tries again
    const SelectedObject selected(source.Get(), picture.Bitmap.Get());
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    if (stretch || picture.Width > width || picture.Height > height) {
        int targetWidth = width, targetHeight = height;
        if (!stretch) {
            targetWidth = std::min(width, MulDiv(picture.Width, height, picture.Height));
            targetHeight = std::min(height, MulDiv(picture.Height, width, picture.Width));
        }
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, place.left + (width - targetWidth) / 2,
                   place.top + (height - targetHeight) / 2, targetWidth, targetHeight, source.Get(),
                   0, 0, picture.Width, picture.Height, SRCCOPY);
        return;
    }
    const int x = center ? (width - picture.Width) / 2 : 0;
    const int y = center ? (height - picture.Height) / 2 : 0;
    BitBlt(dc, place.left + x, place.top + y, picture.Width, picture.Height, source.Get(), 0, 0,
           SRCCOPY);
}

} // namespace platform
