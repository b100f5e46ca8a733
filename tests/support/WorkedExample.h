#pragma once
// The worked example the output tests share: a triangle clicked out on a
// screen whose canvas starts at y = 29, and an ellipse about (300, 200)
// through (380, 250), with both picture offsets at 10.
#include <cstdint>
#include <string>
#include <vector>

#include "state/DesignerState.h"
#include "output/shared/ShapeSnapshot.h"

namespace framlet::testing {

inline const std::vector<POINTAPI> kWorkedTriangle = {{100, 80}, {300, 80}, {200, 250}};
inline constexpr POINTAPI kWorkedEllipseCentre{300, 200};
inline constexpr POINTAPI kWorkedEllipseCorner{380, 250};

// What the form file adds before the vertices for the colour red and the
// picture C:\pic\face.bmp.
inline const std::vector<std::string> kWorkedColourAndPicture = {
    "''''''''''''''''''''''''''''''''''设置背景颜色",
    "Me.BackColor = RGB(255,0,0)",
    "",
    "    Me.Picture = LoadPicture(\"C:\\pic\\face.bmp\")    '装入窗体的背景图片",
    "''''''''''''''''''''''''''''''''''最好在属性窗口中加入此图片",
    "",
};

// The snapshot of a polygon through the vertices; it views them, so keep the
// vector alive while the snapshot is used.
inline ShapeSnapshot workedPolygon(const std::vector<POINTAPI>& vertices, int32_t tool = ToolId::Line) {
    ShapeSnapshot s;
    s.DrawTool = tool;
    s.Vertices = vertices;
    s.CanvasTop = 29;
    s.OffsetXText = "10";
    s.OffsetYText = "10";
    return s;
}

inline ShapeSnapshot workedEllipse() {
    ShapeSnapshot s;
    s.DrawTool = ToolId::Circle;
    s.AnchorX = kWorkedEllipseCentre.X;
    s.AnchorY = kWorkedEllipseCentre.Y;
    s.PointerX = kWorkedEllipseCorner.X;
    s.PointerY = kWorkedEllipseCorner.Y;
    s.CanvasTop = 29;
    s.OffsetXText = "10";
    s.OffsetYText = "10";
    return s;
}

// The lines as the generators write them, each ended by CR LF.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

}  // namespace framlet::testing
