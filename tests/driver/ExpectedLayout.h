#pragma once

// What a fresh start at a density shows of the form definition: every control's place and size,
// and the client area, held against what a window shows. The window test holds a fresh start to
// it at the screen's density, and the density test holds each change of density to it.
#include "tests/driver/Driver.h"
#include "tests/driver/ScreenScale.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

namespace driver {

// The places of a window's controls in its client area, by name, and the client area's size.
struct ShownLayout {
    std::map<std::wstring, RECT> places;
    SIZE client{};
    bool operator==(const ShownLayout& other) const {
        return client.cx == other.client.cx && client.cy == other.client.cy &&
               std::equal(places.begin(), places.end(), other.places.begin(), other.places.end(),
                          [](const auto& a, const auto& b) {
                              return a.first == b.first && EqualRect(&a.second, &b.second);
                          });
    }
};

// A place for a failure message: left,top-right,bottom.
inline std::string PrintRect(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

inline ShownLayout ShownLayoutOf(const Jumbla& jumbla) {
    ShownLayout shown;
    const HWND window = jumbla.Window();
    for (const platform::ControlDefinition& c : jumbla.Design().Controls) {
        RECT place{};
        GetWindowRect(jumbla.Control(c.Name.c_str()), &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        shown.places[c.Name] = place;
    }
    RECT client{};
    GetClientRect(window, &client);
    shown.client = {client.right, client.bottom};
    return shown;
}

// The size of a text in the form's font at a density, as a label that sizes itself to it has.
inline SIZE TextSizeAt(int density, const std::wstring& text) {
    const FormFont font = FormFontAt(density);
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    const platform::UniqueFont made(CreateFontW(font.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                                FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, font.face));
    const platform::SelectedObject selected(screen.Get(), made.Get());
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Whether two places share some rows (they may stand side by side), or some columns (one may
// stand above the other).
inline bool SameRows(const RECT& a, const RECT& b) {
    return a.top < b.bottom && b.top < a.bottom;
}
inline bool SameColumns(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right;
}

inline RECT DesignedPlace(const platform::ControlDefinition& c) {
    return {c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
}

// Neighbours stay neighbours: no two controls the window shows overlap, and two that touch in the
// definition, one's right (or bottom) edge the other's left (or top), touch in the window too,
// as the length box and its spin arrows do. A label's own edges are its text's, whatever the
// definition gives it, so a label touches nothing by the definition.
inline void ExpectNeighboursKept(const platform::FormDefinition& design, const ShownLayout& shown) {
    using platform::ControlKind;
    for (const platform::ControlDefinition& a : design.Controls) {
        for (const platform::ControlDefinition& b : design.Controls) {
            if (&a == &b)
                continue;
            const RECT &shownA = shown.places.at(a.Name), &shownB = shown.places.at(b.Name);
            const auto names =
                testing::PrintToString(a.Name) + " and " + testing::PrintToString(b.Name);
            RECT overlap{};
            if (&a < &b) {
                EXPECT_FALSE(IntersectRect(&overlap, &shownA, &shownB))
                    << names << " overlap: " << PrintRect(shownA) << " and " << PrintRect(shownB);
            }
            if (a.Kind == ControlKind::Label || b.Kind == ControlKind::Label)
                continue;
            const RECT designedA = DesignedPlace(a), designedB = DesignedPlace(b);
            if (designedA.right == designedB.left && SameRows(designedA, designedB)) {
                EXPECT_EQ(shownA.right, shownB.left) << names << " touch side by side";
            }
            if (designedA.bottom == designedB.top && SameColumns(designedA, designedB)) {
                EXPECT_EQ(shownA.bottom, shownB.top) << names << " touch one above the other";
            }
        }
    }
}

// Every control stands where the definition puts it, scaled as a fresh start at the density
// scales it, and the client area holds the controls, as the definition's auto size asks; gives
// the client area's size that the definition asks for. At the screen's own density the window
// grows with the density as a whole too, within what its font's sizes allow: the raster face
// comes in the sizes installed for the screen's density, which may leave another density a
// little further off.
inline SIZE ExpectFreshStartLayout(const platform::FormDefinition& design, int density,
                                   const ShownLayout& shown) {
    const Scale scale = ScaleAt(density);
    const auto expectFollowsDensity = [density, screen = ScreenDensity()](int actual,
                                                                          int designed) {
        if (density != screen)
            return;
        const DensityAsks asks = DensityAsksOf(designed, density);
        EXPECT_NEAR(actual, asks.length, asks.tolerance) << "designed " << designed;
    };
    SCOPED_TRACE(testing::Message() << "at " << density << " pixels per inch");
    int clientWidth = 0, clientHeight = 0;
    for (const platform::ControlDefinition& c : design.Controls) {
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(c.Name));
        const RECT& place = shown.places.at(c.Name);
        const RECT expected = scale.Place(c.Left, c.Top, c.Width, c.Height);
        EXPECT_EQ(place.left, expected.left);
        EXPECT_EQ(place.top, expected.top);
        expectFollowsDensity(place.left, c.Left);
        expectFollowsDensity(place.top, c.Top);
        clientWidth = std::max(clientWidth, static_cast<int>(expected.right));
        clientHeight = std::max(clientHeight, static_cast<int>(expected.bottom));
        const int width = place.right - place.left, height = place.bottom - place.top;
        if (c.Kind == platform::ControlKind::Label) {
            // A label is as large as its text in the form's font, whatever the definition's size.
            const SIZE text = TextSizeAt(density, c.Text);
            EXPECT_EQ(width, text.cx);
            EXPECT_EQ(height, text.cy);
            continue;
        }
        if (c.Kind == platform::ControlKind::CheckBox) {
            // A check box may be widened to hold its caption (check_box_test measures by how
            // much), but never onto another control (below).
            EXPECT_GE(place.right, expected.right);
        } else {
            EXPECT_EQ(place.right, expected.right);
            expectFollowsDensity(width, c.Width);
        }
        EXPECT_EQ(place.bottom, expected.bottom);
        expectFollowsDensity(height, c.Height);
    }
    ExpectNeighboursKept(design, shown);
    EXPECT_TRUE(design.AutoSize);
    EXPECT_EQ(shown.client.cx, clientWidth);
    EXPECT_EQ(shown.client.cy, clientHeight);
    expectFollowsDensity(shown.client.cx, design.ClientWidth);
    expectFollowsDensity(shown.client.cy, design.ClientHeight);
    return {clientWidth, clientHeight};
}

} // namespace driver
