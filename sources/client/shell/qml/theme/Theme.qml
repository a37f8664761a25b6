pragma Singleton

import QtQuick 2.15

// Every colour, size and font of the scene.
QtObject {
    // Surfaces, from the back to the front
    readonly property color recess: "#0c0d10"
    readonly property color background: "#121418"
    readonly property color surface: "#1a1d22"
    readonly property color surfaceHovered: "#20242a"
    readonly property color control: "#2b3038"
    readonly property color controlHovered: "#373d47"
    readonly property color outline: "#272b32"
    readonly property color outlineStrong: "#3d434e"
    readonly property color highlight: "#14ffffff"
    readonly property color scrim: "#d90c0d10"
    readonly property color dimmer: "#b3060709"

    // Ink
    readonly property color text: "#eef0f3"
    readonly property color textMuted: "#a0a7b3"
    readonly property color textFaint: "#7c8491"
    readonly property color textOnAccent: "#201503"

    // The one accent is the lamp of a level meter; red is kept for what went wrong.
    readonly property color accent: "#f4b860"
    readonly property color accentHovered: "#f9cb85"
    readonly property color accentSurface: "#2c261d"
    readonly property color danger: "#ff8f85"
    readonly property color dangerSurface: "#2e1e20"

    readonly property real disabledOpacity: 0.4

    // Type
    readonly property string fontFamily: "Inter"
    readonly property font displayFont: typeface(28, Font.DemiBold)
    readonly property font titleFont: typeface(20, Font.DemiBold)
    readonly property font nameFont: typeface(15, Font.DemiBold)
    readonly property font bodyFont: typeface(14, Font.Normal)
    readonly property font labelFont: typeface(13, Font.Medium)
    readonly property font captionFont: typeface(12, Font.Normal)
    readonly property real lineHeight: 1.25

    // Spacing
    readonly property int spaceTiny: 4
    readonly property int spaceSmall: 8
    readonly property int spaceMedium: 12
    readonly property int space: 16
    readonly property int spaceLarge: 24
    readonly property int spaceHuge: 32

    // Shapes
    readonly property int hairline: 1
    readonly property int focusWidth: 2
    readonly property int radiusSmall: 5
    readonly property int radius: 8
    readonly property int radiusLarge: 14

    // Controls
    readonly property int iconSizeSmall: 14
    readonly property int iconSize: 18
    readonly property int iconSizeLarge: 28
    readonly property int controlHeightSmall: 30
    readonly property int controlHeight: 36
    readonly property int controlHeightLarge: 40
    readonly property int emblemSize: 60
    readonly property int trackThickness: 4
    readonly property int scrollBarThickness: 6

    // Layout
    readonly property int sideBarWidth: 236
    readonly property int searchWidth: 260
    readonly property int formWidth: 360
    readonly property int factLabelWidth: 136
    readonly property int dialogWidthSmall: 440
    readonly property int dialogWidth: 560
    readonly property size detailDialogSize: Qt.size(760, 580)
    readonly property int bannerWidth: 560
    readonly property int cardMinimumWidth: 280
    readonly property int cardCaptionHeight: 66
    readonly property int rowHeight: 72
    readonly property int rowButtonsWidth: 140

    // The sizes in which the products' pictures are decoded, at most
    readonly property size iconArtworkSize: Qt.size(64, 64)
    readonly property size cardArtworkSize: Qt.size(320, 180)
    readonly property size headerArtworkSize: Qt.size(880, 220)

    // Time, in milliseconds
    readonly property int fadeDuration: 140
    readonly property int cycleDuration: 1100
    readonly property int hintDelay: 600
    readonly property int informationDuration: 7000

    function typeface(pixelSize, weight) {
        return Qt.font({ family: fontFamily, pixelSize: pixelSize, weight: weight })
    }

    // The quiet colour of a product that has no picture.
    function tint(hue, lightness) {
        return Qt.hsla(hue, 0.32, lightness, 1)
    }
}
