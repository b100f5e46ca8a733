#pragma once
// The lines of Visual Basic 5.0 text that the form file and the clipboard code
// are made of. Both generators take every shared line from here, so a line
// reads the same wherever it appears. Texts are UTF-8; the apostrophe runs are
// comment rulers and their lengths (22 or 34) are part of the format.
#include <array>
#include <cstdint>
#include <string_view>

#include "output/vb/GeneratedText.h"
#include "output/vb/NumberForms.h"
#include "output/shared/OutlineCoordinates.h"

namespace framlet::lines {

// Form header: a borderless, maximised Form1 and the SetWindowRgn declaration.
// In the property lines every "=" stands in column 20.
inline constexpr std::array<std::string_view, 22> kFormHeader = {
    "Version 5.00",
    "Begin VB.Form Form1",
    "   BorderStyle     = 0    'None",
    "   Caption         = \"Form1\"",
    "   ClientHeight    = 3195",
    "   ClientLeft      = 0",
    "   ClientTop       = 0",
    "   ClientWidth     = 4680",
    "   LinkTopic       = \"Form1\"",
    "   ScaleHeight     = 3195",
    "   ScaleWidth      = 4680",
    "   ShowInTaskbar   = 0     'False",
    "   StartUpPosition = 2    'CenterScreen",
    "   WindowState     = 2    'Maximized",
    "End",
    "Attribute VB_Name = \"Form1\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = False",
    "Attribute VB_PredeclaredId = True",
    "Attribute VB_Exposed = False",
    "''''''''''''''''''''''声明 API 函数",
    "Private Declare Function SetWindowRgn Lib \"user32\" (ByVal hWnd As Long, ByVal hRgn As Long, "
    "ByVal bRedraw As Boolean) As Long",
};

inline constexpr std::string_view kDeclarePolygonRgn =
    "Private Declare Function CreatePolygonRgn Lib \"gdi32\" (lpPoint As POINTAPI, ByVal nCount As "
    "Long, ByVal nPolyFillMode As Long) As Long";
inline constexpr std::string_view kDeclareEllipticRgn =
    "Private Declare Function CreateEllipticRgn Lib \"gdi32\" (ByVal X1 As Long, ByVal Y1 As Long, "
    "ByVal X2 As Long, ByVal Y2 As Long) As Long";

inline constexpr std::array<std::string_view, 5> kPointType = {
    "''''''''''''''''''''''声明 API 类型",
    "Private Type POINTAPI",
    "        X As Long",
    "        Y As Long",
    "End Type",
};

inline constexpr std::string_view kAlternateConst = "Const ALTERNATE = 1  '声明常量";
inline constexpr std::string_view kPointsComment = "''''''''''''''''''''''声明多边形窗体的顶点数";
inline constexpr std::string_view kFormLoadComment = "''''''''''''''''''''''初始化窗体过程";
inline constexpr std::string_view kFormLoad = "Private Sub Form_Load()";
inline constexpr std::string_view kVerticesComment = "''''''''''''''''''''''定义各个顶点坐标";
inline constexpr std::string_view kRegionComment = "''''''''''''''''''''''生成多边形窗体";
inline constexpr std::string_view kColourComment = "''''''''''''''''''''''''''''''''''设置背景颜色";
inline constexpr std::string_view kPictureHint =
    "''''''''''''''''''''''''''''''''''最好在属性窗口中加入此图片";
inline constexpr std::string_view kEndSub = "End Sub";

// "Dim Points(n) As POINTAPI": one element more than the vertices written, as
// the upper bound is the count.
void appendPointsDeclaration(GeneratedText& out, int32_t vertexCount);

// "    Points(i).X =" x and "    Points(i).Y =" y for every vertex, in order.
void appendVertexLines(GeneratedText& out, const ShapeSnapshot& shape,
                       const OutlineCoordinates& coordinates, NumberForm form);

// "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), n, ALTERNATE), True"
void appendPolygonRegionCall(GeneratedText& out, int32_t vertexCount);

// "Me.BackColor = RGB(r,g,b)"
void appendColourLine(GeneratedText& out, const ShapeSnapshot& shape);
// Ruler comment, colour line, empty line.
void appendColourBlock(GeneratedText& out, const ShapeSnapshot& shape);

// "    Me.Picture = LoadPicture("path")    '..." with the path made safe.
void appendPictureLine(GeneratedText& out, std::string_view path);
// Picture line, hint to add the picture at design time, empty line.
void appendPictureBlock(GeneratedText& out, std::string_view path);

// "SetWindowRgn Me.hWnd, CreateEllipticRgn(X1,Y1,X2,Y2), True"
void appendEllipseRegionCall(GeneratedText& out, const OutlineCoordinates::Box& box, NumberForm form);

}  // namespace framlet::lines
