"""Advance and ink box (font units: advance, xMin, yMin, xMax, yMax) of the glyphs
that were redrawn when the fonts stopped taking glyphs from STIX: the layout was
measured with these, so build_fonts.py fits each new drawing to them. Keyed by
font file name and code; the comment names the symbol record."""

KEPT = {
    'KVArrow': {
        47: (974, 54, -116, 882, 626),  # circlearrowleftcenter
        49: (974, 92, -116, 920, 626),  # circlearrowrightcenter
        50: (784, 135, -163, 697, 493),  # curvearrowdownright
        53: (926, 141, 0, 797, 562),  # curvearrowrightdown
        54: (926, 141, 0, 797, 562),  # curvearrowrightup
        55: (784, 135, -163, 697, 493),  # curvearrowupright
        56: (926, 60, 58, 866, 449),  # dashleftarrow
        57: (1752, 40, 58, 1712, 449),  # dashleftrightarrow
        58: (926, 60, 58, 866, 449),  # dashrightarrow
        69: (926, 60, 57, 866, 449),  # leftarrowtriangle
        74: (926, 55, -33, 871, 539),  # leftleftharpoons
        77: (926, 20, 57, 906, 449),  # leftrightarrowtriangle
        78: (926, 38, 67, 888, 439),  # leftrightharpoon
        97: (926, 55, -156, 873, 660),  # neswarrow
        99: (926, 55, -156, 871, 662),  # nwsearrow
        103: (926, 60, 57, 866, 449),  # rightarrowtriangle
        108: (926, 38, 67, 888, 439),  # rightleftharpoon
        111: (926, 55, -33, 871, 539),  # rightrightharpoons
    },
    'KVBinary': {
        35: (798, 29, -119, 768, 620),  # DiamondM
        36: (1409, 39, -414, 1370, 917),  # DiamondL
        49: (910, 45, -158, 865, 662),  # boxslash
        70: (620, 31, -29, 589, 796),  # doublebarwedge
        79: (842, 50, -119, 792, 623),  # odiv
        85: (685, 48, -198, 636, 547),  # plussim
    },
    'KVCenturyOldGreek': {
        161: (722, 29, 0, 698, 676),  # varUpsilon
        165: (694, 20, -217, 684, 460),  # varpsi
    },
    'KVCenturyOldGreek-Italic': {
        161: (722, 184, 0, 847.4, 676),  # varUpsilon
        165: (694, 130, -217, 798, 460),  # varpsi
    },
    'KVEtc': {
        34: (1064, 39, -242, 1025, 744),  # Diamond
        35: (535, 13, 0, 462, 662),  # Finv
        36: (695, 68, -14, 668, 676),  # Game
        47: (870, 60, -66, 810, 655),  # bigstar
        48: (790, 45, -289, 745, 795),  # blacklozenge
        50: (660, 27, 28, 632, 553),  # blacktriangle
        51: (660, 27, -48, 632, 477),  # blacktriangledown
        56: (684, 0, -14, 684, 676),  # circledS
        63: (818, 40, -303, 778, 910),  # diagdown
        64: (818, 40, -303, 778, 910),  # diagup
        66: (470, 80, -190, 435, 450),  # digamma
        76: (500, 8, 0, 487, 683),  # hbar
        78: (579, 47, -10, 547, 683),  # hslash
        106: (660, 27, -48, 632, 477),  # triangledown
        107: (660, 27, 28, 632, 553),  # triangleup
        109: (762, 50, -79, 712, 583),  # varnothing
        110: (660, 27, 28, 632, 553),  # vartriangle
    },
    'KVExtra': {
        41: (762, 50, -79, 712, 583),  # billiards
        51: (603, 65, -135, 538, 638),  # female
        52: (603, 47, -153, 556, 656),  # femaleblock
        53: (756, 47, -274, 709, 778),  # femaleblockL
        57: (667, 111, -11, 555, 100),  # hdotdot
        59: (910, 82, -178, 828, 680),  # hexagon
        61: (1171, 82, -328, 1089, 830),  # hexagonL
        69: (660, 54, -131, 620, 634),  # male
        70: (660, 36, -149, 638, 652),  # maleblock
        71: (841, 36, -269, 819, 773),  # maleblockL
        72: (685, 48, -105, 637, 386),  # mideq
        81: (1140, 29, -11, 1111, 514),  # parallelgram
        82: (1519, 29, -102, 1490, 606),  # parallelgramL
        83: (910, 36, -105, 874, 690),  # pentagon
        84: (1203, 36, -229, 1167, 844),  # pentagonL
        91: (685, 43, -164, 632, 664),  # simgtr
        95: (709, 46, -222, 663, 710),  # slopeparallel
        97: (709, 46, -222, 663, 710),  # sslasheq
        100: (1144, 54, -53, 1090, 558),  # trapezoid
        101: (1507, 54, -159, 1453, 666),  # trapezoidL
        102: (731, 60, -268, 671, 768),  # trapezoidleft
        103: (945, 60, -449, 885, 949),  # trapezoidleftL
        104: (731, 60, -268, 671, 768),  # trapezoidright
        105: (945, 60, -449, 885, 949),  # trapezoidrightL
        113: (500, 38, -12, 462, 664),  # zzeuroc
    },
    'KVNegate': {
        37: (685, 56, -260, 621, 746),  # gvertneqq
        42: (685, 56, -260, 621, 746),  # lvertneqq
        83: (709, 46, -302, 663, 790),  # nslopeparallel
        86: (685, 64, -291, 622, 797),  # nsubseteqq
        93: (685, 65, -291, 623, 797),  # nsupseteqq
        101: (685, 48, -309, 637, 747),  # precnapprox
        102: (685, 65, -260, 622, 747),  # precneqq
        105: (685, 61, -319, 619, 717),  # subsetneqq
        106: (685, 48, -309, 637, 747),  # succnapprox
        107: (685, 65, -260, 622, 747),  # succneqq
        110: (685, 66, -319, 624, 717),  # supsetneqq
        111: (685, 64, -216, 621, 627),  # varsubsetneq
        112: (685, 61, -319, 619, 717),  # varsubsetneqq
        113: (685, 64, -278, 622, 717),  # varsubsetneqqleft
        114: (685, 64, -278, 622, 717),  # varsubsetneqqright
        115: (685, 64, -271, 622, 717),  # varsubsetneqqvert
        116: (685, 64, -216, 621, 627),  # varsupsetneq
        117: (685, 66, -319, 624, 717),  # varsupsetneqq
        118: (685, 65, -278, 623, 717),  # varsupsetneqqleft
        119: (685, 65, -278, 623, 717),  # varsupsetneqqright
        120: (685, 65, -271, 623, 717),  # varsupsetneqqvert
    },
    'KVRelation': {
        47: (660, 55, -50, 580, 555),  # blacktriangleleft
        48: (660, 80, -49, 605, 556),  # blacktriangleright
        88: (620, 48, -31, 572, 631),  # pitchfork
        90: (685, 48, -275, 637, 747),  # precapprox
        100: (685, 48, -27, 637, 532),  # simeqq
        108: (685, 64, -211, 622, 717),  # subseteqq
        110: (685, 48, -275, 637, 747),  # succapprox
        116: (685, 65, -211, 623, 717),  # supseteqq
        123: (685, 41, 0, 643, 430),  # varpropto
    },
    'KVVariable2': {
        47: (914, 58, -259, 856, 763),  # sum design 2
    },
    'KVVariable2-Bold': {
        47: (914, 43, -274, 871, 778),  # sum design 2
    },
}

# The text fonts' product, integral and increment signs (Mac OS Roman codes), which
# their text designs lack, are alike in all of them.
TEXT_SYMBOLS = {
    184: (1000, 52, -259, 948, 763),  # product
    186: (459, 32, -320, 639, 824),  # integral
    198: (731, 63, 0, 665, 674),  # increment
}
for text_font in ('KVCenturyNew', 'KVCenturyNew-Italic', 'KVCenturyNew-Bold', 'KVCenturyNew-BoldItalic',
                  'VORizozRoman', 'VORizozItalic'):
    KEPT[text_font] = TEXT_SYMBOLS
