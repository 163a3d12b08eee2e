/*
 * Maps numeric control image ids to embedded image resource paths through a fixed table, searched
 * linearly.
 */
#include "ui/ControlResources.h"

namespace {

struct NamedImage {
    UINT id;
    const char* name;
};

// If an id appeared twice, ControlImagePath would return the first match.
constexpr NamedImage kImages[] = {
    {IDB_METER_CELL_GREEN, "METER_CELL_GREEN"},
    {IDB_METER_CELL_OFF, "METER_CELL_OFF"},
    {IDB_METER_CELL_YELLOW, "METER_CELL_YELLOW"},
    {IDB_METER_CELL_RED, "METER_CELL_RED"},
    {IDB_DROPDOWN_FACE, "DROPDOWN_FACE"},
    {IDB_DROPDOWN_FACE_HOT, "DROPDOWN_FACE_HOT"},
    {IDB_BUTTON_FACE, "BUTTON_FACE"},
    {IDB_BUTTON_FACE_LIT, "BUTTON_FACE_LIT"},
    {IDP_BUTTON_NORMAL, "PNG_BUTTON_NORMAL"},
    {IDP_BUTTON_PRESSED, "PNG_BUTTON_PRESSED"},
    {IDP_BUTTON_HOVER, "PNG_BUTTON_HOVER"},
    {IDP_LAMP_OFF, "PNG_LAMP_OFF"},
    {IDP_LAMP_ON, "PNG_LAMP_ON"},
    {IDI_MSG_ERROR, "MSG_ICON_ERROR"},
    {IDI_MSG_QUESTION, "MSG_ICON_QUESTION"},
    {IDI_MSG_WARNING, "MSG_ICON_WARNING"},
    {IDI_MSG_INFORMATION, "MSG_ICON_INFORMATION"},
};

}  // namespace

QString ControlImagePath(UINT id) {
    for (const auto& image : kImages) {
        // The name becomes the file name: IDB_BUTTON_FACE gives ":/images/BUTTON_FACE.png".
        if (image.id == id) return QStringLiteral(":/images/%1.png").arg(QLatin1String(image.name));
    }
    // An unknown id gives a null, empty QString.
    return {};
}
