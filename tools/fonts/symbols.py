"""The program's symbol records and the 8-bit code of each in its font.

One source for both the font builder (build_fonts.py, run under FontForge) and the
table generator (gen_symbol_table.py, plain Python).  A record line is

    name  id  font  unicode  class  [recipe]

in table order (grouped by the first letter after the backslash).  `font` is a
letter for the font-table entry (see FONTS); `unicode` is the character whose
glyph the builder takes from the source fonts; `class` the spacing class
(0 ordinary, 3 binary operator, 4 relation or arrow, 9 letter); `recipe` says
how the builder shapes the glyph (see build_fonts.py).
"""

# font letter -> (font-table entry, family the entry names by default)
FONTS = {
    'C': (3, 'KVCenturyNew'),
    'G': (4, 'KVCenturyOldGreek'),
    'A': (5, 'KVArrow'),
    'B': (6, 'KVBinary'),
    'N': (7, 'KVNegate'),
    'R': (8, 'KVRelation'),
    'V': (9, 'KVVariable2'),
    'E': (10, 'KVEtc'),
    'X': (11, 'KVExtra'),
    'F': (12, 'KVVariableF'),
}

# Greek letters sit where a Greek-coded font keeps them (A = Alpha, a = alpha, ...).
GREEK_CODES = {
    'Alpha': 'A', 'Beta': 'B', 'Chi': 'C', 'Delta': 'D', 'Epsilon': 'E', 'Phi': 'F', 'Gamma': 'G',
    'Eta': 'H', 'Iota': 'I', 'vartheta': 'J', 'Kappa': 'K', 'Lambda': 'L', 'Mu': 'M', 'Nu': 'N',
    'Omicron': 'O', 'Pi': 'P', 'Theta': 'Q', 'Sigma': 'S', 'Tau': 'T', 'Upsilon': 'U',
    'varsigma': 'V', 'Omega': 'W', 'Xi': 'X', 'Psi': 'Y', 'Zeta': 'Z',
    'alpha': 'a', 'beta': 'b', 'chi': 'c', 'delta': 'd', 'varepsilon': 'e', 'varphi': 'f',
    'gamma': 'g', 'eta': 'h', 'iota': 'i', 'phi': 'j', 'kappa': 'k', 'lambda': 'l', 'mu': 'm',
    'nu': 'n', 'omicron': 'o', 'pi': 'p', 'theta': 'q', 'rho': 'r', 'sigma': 's', 'tau': 't',
    'upsilon': 'u', 'varpi': 'v', 'omega': 'w', 'xi': 'x', 'psi': 'y', 'zeta': 'z',
    # Code 82 ('R') holds the summation sign of the Greek font (a sum design of its own),
    # so capital Rho and the variant forms live above 160.
    'varUpsilon': 161, 'epsilon': 162, 'varkappa': 163, 'varrho': 164, 'varpsi': 165, 'Rho': 166,
}
GREEK_SUM_CODE = 82          # sum design 5
GREEK_SIGMA_CODE = ord('S')  # sum design 6 is the letter itself

# KVVariable2: pieces and large operators at fixed codes the drawing code relies on.
VARIABLE2_CODES = {
    'parenlefttp': 74, 'parenleftex': 75, 'parenleftbt': 76,
    'parenrighttp': 78, 'parenrightex': 79, 'parenrightbt': 80,
    'bracketlefttp': 82, 'bracketleftex': 83, 'bracketleftbt': 84,
    'bracketrighttp': 86, 'bracketrightex': 87, 'bracketrightbt': 88,
    'bracelefttp': 90, 'braceleftmid': 91, 'braceleftbt': 92, 'braceleftex': 93,
    'bracerighttp': 95, 'bracerightmid': 96, 'bracerightbt': 97, 'bracerightex': 98,
    'sum': 33, 'int': 35, 'oint': 36,
}
# Glyph designs among which a document's sum and integral choices pick:
# (font-table entry, code). Entries 2 and 4 both name KVCenturyOldGreek.
SUM_DESIGNS = [(9, 33), (9, 47), (9, 124), (9, 123), (4, GREEK_SUM_CODE), (2, GREEK_SIGMA_CODE)]
INT_DESIGNS = [(9, 35), (9, 119), (9, 121)]
OINT_DESIGNS = [(9, 36), (9, 120), (9, 122)]
XINT_DESIGNS = [(12, 101), (12, 106), (12, 111)]

# KVVariableF: the base code of each stretchy glyph; its size variants follow it.
# name -> (base code, number of variants)
VARIABLEF_CODES = {
    'lbracket': (33, 3), 'rbracket': (36, 3), 'underbrace': (39, 3), 'overbracket': (42, 3),
    'lceil': (45, 3), 'rceil': (48, 3), 'lfloor': (51, 3), 'rfloor': (54, 3),
    'underbracket': (57, 3), 'lbbracket': (60, 3), 'rbbracket': (63, 3), 'lopenbracket': (66, 3),
    'lbrace': (69, 3), 'rbrace': (72, 3), 'overbrace': (75, 3),
    'lparen': (81, 5), 'rparen': (86, 5), 'ropenbracket': (91, 3),
    'xint': (101, 5),
    'overparen': (116, 5), 'underparen': (121, 5),
    'widetilde': (128, 5), 'widevarhat': (133, 5),
}

# Codes of KVVariable2 that hold the sum and integral designs besides the records' own.
VARIABLE2_RESERVED = {33, 35, 36, 47, 119, 120, 121, 122, 123, 124}

CENTURY_CODES = {'equal': ord('='), 'minus': ord('-'), 'plus': ord('+')}

# The letter fonts: family -> (first capital, first small letter, the letters that stand
# elsewhere in Unicode, first digit), each the mathematical alphabet the letters come from.
ALPHABETS = {
    'KVa Fermat': (0x1D538, 0x1D552, {
        'C': 0x2102, 'H': 0x210D, 'N': 0x2115, 'P': 0x2119, 'Q': 0x211A, 'R': 0x211D, 'Z': 0x2124}, 0x1D7D8),
    'KVa Pascal': (0x1D49C, 0x1D4B6, {
        'B': 0x212C, 'E': 0x2130, 'F': 0x2131, 'H': 0x210B, 'I': 0x2110, 'L': 0x2112, 'M': 0x2133,
        'R': 0x211B, 'e': 0x212F, 'g': 0x210A, 'o': 0x2134}, None),
    'KVa Fraktur': (0x1D504, 0x1D51E, {
        'C': 0x212D, 'H': 0x210C, 'I': 0x2111, 'R': 0x211C, 'Z': 0x2128}, None),
}


def mac_roman_code(ch):
    """The Mac OS Roman code of a character, or None."""
    try:
        b = ch.encode('mac_roman')
    except UnicodeEncodeError:
        return None
    return b[0] if len(b) == 1 and b[0] >= 33 and b[0] != 127 else None


def usable_codes():
    return [c for c in range(33, 256) if c != 127]


class Record:
    __slots__ = ('index', 'name', 'id', 'font', 'uni', 'cls', 'recipe', 'code')

    def __init__(self, index, name, ident, font, uni, cls, recipe):
        self.index, self.name, self.id, self.font = index, name, ident, font
        self.uni, self.cls, self.recipe, self.code = uni, cls, recipe, None

    @property
    def entry(self):
        return FONTS[self.font][0]

    def flags(self):
        return [f for f in self.recipe.split(',') if f] if self.recipe else []


def _read():
    recs = []
    for line in RECORDS.strip().splitlines():
        f = line.split()
        recipe = f[5] if len(f) > 5 else ''
        recs.append(Record(len(recs), f[0], int(f[1]), f[2], int(f[3], 16), int(f[4]), recipe))
    return recs


def records():
    """All records in table order, each with its code assigned."""
    recs = _read()
    taken = {k: set() for k in FONTS}
    taken['V'] |= VARIABLE2_RESERVED | set(VARIABLE2_CODES.values())
    for r in recs:
        fixed = None
        if r.font == 'C':
            fixed = CENTURY_CODES[r.name]
        elif r.font == 'G':
            c = GREEK_CODES[r.name]
            fixed = ord(c) if isinstance(c, str) else c
        elif r.font == 'F':
            fixed = VARIABLEF_CODES[r.name][0]
        elif r.font == 'V' and r.name in VARIABLE2_CODES:
            fixed = VARIABLE2_CODES[r.name]
        if fixed is not None:
            r.code = fixed
            taken[r.font].add(fixed)
    # A symbol that Mac OS Roman has takes that code, so text through the font's
    # Unicode mapping names the right character.
    for r in recs:
        if r.code is None and not r.flags():
            c = mac_roman_code(chr(r.uni))
            if c is not None and c not in taken[r.font]:
                r.code = c
                taken[r.font].add(c)
    for r in recs:
        if r.code is None:
            r.code = next(c for c in usable_codes() if c not in taken[r.font])
            taken[r.font].add(r.code)
    return recs


RECORDS = """
Alpha                          0 G 391    9
Bbbk                           1 E 1D55C  0
Beta                           2 G 392    9
Bumpeq                         3 R 224E   4
Cap                            4 B 22D2   3
CheckedBox                   694 X 2611   0
Chi                            5 G 3A7    9
Cup                            6 B 22D3   3
Delta                          7 G 394    9
Diamond                        8 E 25C7   0
DiamondM                     591 B 25C7   0 s0.75
DiamondL                     646 B 25C7   0 s1.35
Downarrow                      9 A 21D3   4
Epsilon                       10 G 395    9
Eta                           11 G 397    9
Finv                          12 E 2132   0 from:46,fx,fy
Game                          13 E 2141   0
Gamma                         14 G 393    9
H                            542 E 2DD    0
Im                            15 E 2111   0
Iota                          16 G 399    9
Join                          17 R 22C8   4
Kappa                         18 G 39A    9
Lambda                        19 G 39B    9
Leftarrow                     20 A 21D0   4
Leftrightarrow                21 A 21D4   4
Lleftarrow                    22 A 21DA   4
Longleftarrow                 23 A 27F8   4
Longleftrightarrow            24 A 27FA   4
Longrightarrow                25 A 27F9   4
Lsh                           26 A 21B0   4
Mu                            27 G 39C    9
Nu                            28 G 39D    9
Omega                         29 G 3A9    9
Omicron                       30 G 39F    9
P                             31 E B6     0
Phi                           32 G 3A6    9
Pi                            33 G 3A0    9
Psi                           34 G 3A8    9
Re                            35 E 211C   0
Rho                           36 G 3A1    9
Rightarrow                    37 A 21D2   4
Rrightarrow                   38 A 21DB   4
Rsh                           39 A 21B1   4
S                             40 E A7     0
Sigma                         41 G 3A3    9
Subset                        42 R 22D0   4
Supset                        43 R 22D1   4
Tau                           44 G 3A4    9
Theta                         45 G 398    9
Uparrow                       46 A 21D1   4
Updownarrow                   47 A 21D5   4
Upsilon                       48 G 3A5    9
Vdash                         49 R 22A9   4
Vert                          50 E 2016   0
Vvdash                        51 R 22AA   4
Xi                            52 G 39E    9
Zeta                          53 G 396    9
aaast                        581 B 2217   3 cat:2217+2217+2217
aast                         580 B 2217   3 cat:2217+2217
acute                         54 E B4     0
afrown                        55 E 2322   0
aleph                         56 E 2135   0
alpha                         57 G 3B1    9
amalg                         58 B 2A3F   3
angle                         59 E 2220   0
angledoubleunderbar          669 X 2220   0 under2
angleleft                    576 X 2220   0 fx
angleleftdoubletunderbar     670 X 2220   0 fx,under2
angleleftunderbar            668 X 2220   0 fx,under1
angleunderbar                667 X 2220   0 under1
approx                        60 R 2248   4
approxeq                      61 R 224A   4
asmile                        62 E 2323   0
ast                           63 B 2217   3
asymp                         64 R 224D   4
backapprox                    65 R 224C   4
backepsilon                   66 R 220D   4
backsim                       67 R 223D   4
backsimeq                     68 R 22CD   4
backsimeqq                    69 R 224C   4 fy
backslash                     70 E 5C     0
bar                           71 E AF     0
barwedge                      72 B 22BC   3
bbracketleftbt                73 V 27E6   0 piece:bt
bbracketleftex                74 V 27E6   0 piece:ex
bbracketlefttp                75 V 27E6   0 piece:tp
bbracketrightbt               76 V 27E7   0 piece:bt
bbracketrightex               77 V 27E7   0 piece:ex
bbracketrighttp               78 V 27E7   0 piece:tp
bdots                         79 E 22F0   0
because                       80 E 2235   4
beta                          81 G 3B2    9
beth                          82 E 2136   0
between                       83 R 226C   4
bigast                       639 V 2217   0 s2.2
bigcap                        84 V 22C2   0 big
bigcirc                       85 B 25EF   3
bigcup                        86 V 22C3   0 big
bighat                       641 X 302 0 wide3
bigodot                       87 V 2A00   0 big
bigoplus                      88 V 2A01   0 big
bigotimes                     89 V 2A02   0 big
bigsqcup                      90 V 2A06   0 big
bigstar                       91 E 2605   0
bigtriangledown               92 B 25BD   3
bigtriangleup                 93 B 25B3   3
biguplus                      94 V 2A04   0 big
bigvee                        95 V 22C1   0 big
bigwedge                      96 V 22C0   0 big
billiards                    582 X 26AB   0 from:25CF
blacklozenge                  97 E 29EB   0
blacksquare                   98 E 25A0   0
blacktriangle                 99 E 25B4   0 from:25B2
blacktriangledown            100 E 25BE   0 from:25BC
blacktriangleleft            101 R 25C2   4 from:25C0
blacktriangleright           102 R 25B8   4 from:25B6
bot                          103 E 22A5   0
bowtie                       104 R 22C8   4
box                          105 E 25A1   0
boxdiv                       690 B 25A1   3 over:F7
boxdot                       106 B 22A1   3
boxminus                     107 B 229F   3
boxplus                      108 B 229E   3
boxslash                     689 B 29C4   3 draw:square,diag
boxtimes                     109 B 22A0   3
boxvoid                      688 B 25A1   3
bprime                       110 E 2035   0
braceleftbt                  111 V 7B     0 piece:bt
braceleftex                  112 V 7B     0 piece:ex
braceleftmid                 113 V 7B     0 piece:mid
bracelefttp                  114 V 7B     0 piece:tp
bracerightbt                 115 V 7D     0 piece:bt
bracerightex                 116 V 7D     0 piece:ex
bracerightmid                117 V 7D     0 piece:mid
bracerighttp                 118 V 7D     0 piece:tp
bracketleftbt                119 V 5B     0 piece:bt
bracketleftex                120 V 5B     0 piece:ex
bracketlefttp                121 V 5B     0 piece:tp
bracketrightbt               122 V 5D     0 piece:bt
bracketrightex               123 V 5D     0 piece:ex
bracketrighttp               124 V 5D     0 piece:tp
breve                        125 E 2D8    0
bullet                       126 B 2219   3
bumpeq                       127 R 224F   4
cap                          128 B 2229   3
capsmall                     659 B 2229   3 s0.7
cdot                         129 B 22C5   3
cdots                        130 E 22EF   0
centerdot                    131 B B7     3
check                        132 E 2C7    0
checkmark                    693 X 2713   0
chi                          133 G 3C7    9
circ                         134 B 2218   3
medcirc                      588 B 25CB   3 s0.8
largecirc                    643 B 25EF   3 s1.2
circdot                      543 B 2299   3 s0.5
circeq                       135 R 2257   4
circlearrowleft              136 A 21BA   4
circlearrowleftcenter        665 A 27F2   4 draw:ringarrow,fx
circlearrowright             137 A 21BB   4
circlearrowrightcenter       666 A 27F3   4 draw:ringarrow
circledS                     138 E 24C8   0 from:25CB,over:53
circledast                   139 B 229B   3
circledcirc                  140 B 229A   3
circleddash                  141 B 229D   3
clubsuit                     142 E 2663   0
colon                        677 X 3A 0
coloncolon                   678 X 2237   4
complement                   143 E 2201   0
cong                         144 R 2245   4
coprod                       145 V 2210   0 big
cross                        146 E D7     0 s1.5
cup                          147 B 222A   3
cupsmall                     660 B 222A   3 s0.7
curlyeqprec                  148 R 22DE   4
curlyeqsucc                  149 R 22DF   4
curlyvee                     150 B 22CE   3
curlywedge                   151 B 22CF   3
curvearrowdownright          545 A 2937   4
curvearrowleft               152 A 21B6   4
curvearrowright              153 A 21B7   4
curvearrowrightdown          546 A 2935   4
curvearrowrightup            547 A 2934   4
curvearrowupright            548 A 2937   4 fy
dag                          154 E 2020   0
dagger                       155 B 2020   3
daleth                       156 E 2138   0
dashleftarrow                702 A 21E0   4 from:2190,dashed:l
dashleftrightarrow           704 A 21E0   4 cat:2190+2192,dashed:lr
dashrightarrow               703 A 21E2   4 from:2192,dashed:r
dashv                        157 R 22A3   4
dblquoteleftdown             624 X 201E   0
dblquoteleftup               625 X 201C   0
dblquoterightdown            626 X 201D   0 fy
ddag                         158 E 2021   0
ddagb                        585 X 2021   0 s1.3
ddagger                      159 B 2021   3
dddag                        586 X 2021   0 cat:2020+2021
ddddag                       587 X 2021   0 cat:2021+2021
ddddot                       676 X 20DC   0
dddot                        160 E 20DB   0
ddot                         161 E A8     0
ddots                        162 E 22F1   0
degree                       544 E B0     0
delta                        163 G 3B4    9
diagdown                     164 E 2572   0 draw:rising,fx
diagup                       165 E 2571   0 draw:rising
diamond                      166 B 22C4   3
diamonddots                  682 X 2058   0
diamondsuit                  167 E 2662   0
digamma                      168 E 3DD    0 from:3DC
div                          169 B F7     3
divideontimes                170 B 22C7   3
dollar                       583 X 24     0
dot                          171 E 2D9    0
doteq                        172 R 2250   4
doteqdot                     173 R 2251   4
dotplus                      174 B 2214   3
doublebarwedge               175 B 2A5E   3 from:2228,under2,fy
doubleprime                  176 E 2033   0
downarrow                    177 A 2193   4
downdownarrows               178 A 21CA   4
downharpoonleft              179 A 21C3   4
downharpoonright             180 A 21C2   4
eightdots                    686 X 2058   0 cat:2058+2058
ell                          181 E 2113   0
emptyset                     182 E 2205   0
emptysetsmall                635 B 2205   0 s0.7
epsilon                      183 G 3F5    9
eqcirc                       184 R 2256   4
eqslantgtr                   185 R 2A96   4
eqslantless                  186 R 2A95   4
equal                        187 C 3D     4
equiv                        188 R 2261   4
eta                          189 G 3B7    9
eth                          190 E F0     0
euro                         191 E 20AC   0
exists                       192 E 2203   0
fallingdotseq                193 R 2252   4
female                       695 X 2640   0
femaleblock                  601 X 2640   0 bold
femaleblockL                 656 X 2640   0 bold,s1.3
fivedots                     683 X 2059   0
flat                         194 E 266D   0
forall                       195 E 2200   0
frown                        196 E 2322   4
gamma                        197 G 3B3    9
geq                          198 R 2265   4
geqq                         199 R 2267   4
geqslant                     200 R 2A7E   4
gets                         201 A 2190   4
gg                           202 R 226B   4
ggg                          203 R 22D9   4
gimel                        204 E 2137   0
gnapprox                     205 N 2A8A   4
gneq                         206 N 2A88   4
gneqq                        207 N 2269   4
gnsim                        208 N 22E7   4
grave                        209 E 60     0
greater                      575 X 3E     4
gtrapprox                    210 R 2A86   4
gtrdot                       211 B 22D7   3
gtreqless                    212 R 22DB   4
gtreqqless                   213 R 2A8C   4
gtrless                      214 R 2277   4
gtrsim                       215 R 2273   4
gvertneqq                    216 N 2269   4 src:termes-math
hat                          217 E 2C6    0
hateq                        634 X 2259   4
hbar                         218 E 210F   0 src:schola-r,from:127
hbarwide                     568 X 210F   0 s1.2
hdotdot                      679 X 2025   0 cat:2E+2E,gap:250
hdots                        561 X 2026   0
heartsuit                    219 E 2661   0
hexagon                      596 X 2B21   0
hexagonL                     651 X 2B21   0 s1.35
hookleftarrow                220 A 21A9   4
hookrightarrow               221 A 21AA   4
hslash                       222 E 210F   0 src:termes-math
iiint                        223 V 222D   0 big
iint                         224 V 222C   0 big
imath                        225 E 131    0
in                           226 R 2208   4
increment                    570 X 2206   0
indownsmall                  664 X 2208   4 s0.7,r270
infty                        227 E 221E   0
insmall                      661 X 220A   4
int                          228 V 222B   0 big
integralbt                   229 V 222B   0 piece:bt
integralex                   230 V 222B   0 piece:ex
integraltp                   231 V 222B   0 piece:tp
intercal                     232 B 22BA   3
inupsmall                    663 X 2208   4 s0.7,r90
iota                         233 G 3B9    9
japanfour                    234 E 3006   0
japanone                     235 E 3005   0
japanthree                   236 E 30FD   0
japantwo                     237 E 3003   0
jmath                        238 E 237    0
kappa                        239 G 3BA    9
lambda                       240 G 3BB    9
langle                       241 E 27E8   0
layedDollar                  620 X 24     0 r90
layedS                       619 X A7     0 r90
lbbracket                    242 F 27E6   0 var
lbrace                       243 F 7B     0 var
lbracket                     244 F 5B     0 var
lceil                        245 F 2308   0 var
ldots                        246 E 2026   0
leadsto                      247 A 21DD   4
leftarrow                    248 A 2190   4
leftarrowtail                555 A 21A2   4
leftarrowtriangle            705 A 21FD   4
leftfilledspoon              700 A 29DF   4 lfill
leftharpoondown              249 A 21BD   4
leftharpoonup                250 A 21BC   4
leftleftarrows               251 A 21C7   4
leftleftharpoons             708 A 2962   4 pair:21BC/21BD
leftrightarrow               252 A 2194   4
leftrightarrows              253 A 21C6   4
leftrightarrowtriangle       707 A 21FF   4
leftrightharpoon             710 A 294A   4
leftrightharpoons            254 A 21CB   4
leftrightsquigarrow          255 A 21AD   4
leftspoon                    699 A 27DC   4
lefttherefore                680 X 2234   0 r90
leftthreetimes               256 B 22CB   3
leq                          257 R 2264   4
leqq                         258 R 2266   4
leqslant                     259 R 2A7D   4
less                         574 X 3C     4
lessapprox                   260 R 2A85   4
lessdot                      261 B 22D6   3
lesseqgtr                    262 R 22DA   4
lesseqqgtr                   263 R 2A8B   4
lessgtr                      264 R 2276   4
lesssim                      265 R 2272   4
lfloor                       266 F 230A   0 var
lharpoonup                   267 A 21BC   0 accent
lhd                          268 B 22B2   3
ll                           269 R 226A   4
lll                          270 R 22D8   4
lnapprox                     271 N 2A89   4
lneq                         272 N 2A87   4
lneqq                        273 N 2268   4
lnsim                        274 N 22E6   4
longleftarrow                275 A 27F5   4
longleftrightarrow           276 A 27F7   4
longmapsfrom                 697 A 27FB   4
longmapsto                   277 A 27FC   4
longrightarrow               278 A 27F6   4
longrightleftarrows          712 A 27F6   4 pair:27F6/27F5
longrightshortleftarrows     549 A 27F6   4 pair:27F6/2190
longrightshortleftharpoons   550 A 27F6   4 pair:21C0*1.8/21BD
looparrowleft                279 A 21AB   4
looparrowright               280 A 21AC   4
lopenbracket                 531 F 27EE   0 var
lozenge                      281 E 25CA   0
lparen                       282 F 28     0 var
lrvec                        283 A 20E1   0 accent
ltimes                       284 B 22C9   3
lvertneqq                    285 N 2268   4 src:termes-math
male                         696 X 2642   0 draw:mars
maleblock                    600 X 2642   0 draw:mars,bold
maleblockL                   655 X 2642   0 draw:mars,bold,s1.3
mapsfrom                     698 A 21A4   4
mapsto                       286 A 21A6   4
measuredangle                287 E 2221   0
mho                          288 E 2127   0
mid                          289 R 2223   4
midbar                       290 E 2223   0 s0.6
mideq                        629 X 2A66   4 stack:3D/2E
minus                        291 C 2212   3
models                       292 R 22A7   4
mp                           293 B 2213   3
mu                           294 G 3BC    9
multimap                     295 R 22B8   4
nLeftarrow                   296 N 21CD   4
nLeftrightarrow              297 N 21CE   4
nRightarrow                  298 N 21CF   4
nVDash                       299 N 22AF   4
nVdash                       300 N 22AE   4
nabla                        301 E 2207   0
natural                      302 E 266E   0
nbar                         631 X 2224   4 s0.6
nbareq                       632 X 2224   4
ncong                        303 N 2247   4
ne                           304 N 2260   4
nearrow                      305 A 2197   4
neg                          306 E AC     0
negreverse                   577 X 2310   0
neleft                       627 X 2260 4 fx
nequiv                       564 N 2262   4
nequivleft                   628 X 2262   4 fx
neswarrow                    553 A 2922   4 from:2197,and:2199
nexists                      307 E 2204   0
ngeq                         308 N 2271   4
ngeqq                        309 N 2267   4 neg
ngeqslant                    310 N 2A7E   4 neg
ngtr                         311 N 226F   4
ni                           312 R 220B   4
nin                          559 N 2209   4
ninedots                     687 X 2059   0 cat:2059+2058
ninlslash                    602 N 2208 4 negb
ninrslash                    603 N 2208 4 neg
ninsmall                     608 N 2209 4 s0.7
ninsmalllslash               610 N 2208 4 negb,s0.7
ninsmallrslash               611 N 2208 4 neg,s0.7
nismall                      662 X 220D   4
nleftarrow                   313 N 219A   4
nleftrightarrow              314 N 21AE   4
nleq                         315 N 2270   4
nleqq                        316 N 2266   4 neg
nleqslant                    317 N 2A7D   4 neg
nless                        318 N 226E   4
nmid                         319 N 2224   4
nni                          560 N 220C   4
nnilslash                    604 N 220B 4 negb
nnirslash                    605 N 220B 4 neg
nnirslasheq                  637 N 220B 4 under1,neg
nnismall                     609 N 220C 4 s0.7
nnismalllslash               612 N 220B 4 negb,s0.7
nnismallrslash               613 N 220B 4 neg,s0.7
not                          320 N 338    4 accent
notin                        321 N 2209   4
nparallel                    322 N 2226   4
nprec                        323 N 2280   4
npreceq                      324 N 22E0   4
nrightarrow                  325 N 219B   4
nshortmid                    326 N 2224   4 s0.75
nshortparallel               327 N 2226   4 s0.75
nsim                         328 N 2241   4
nslopeparallel               567 N 2AFD   4 cat:2215+2215,neg
nsubset                      557 N 2284   4
nsubseteq                    329 N 2288   4
nsubseteqq                   330 N 2AC5   4 stack:2282/3D,neg
nsubsetrslash                636 N 2282 4 negb
nsubsetsmall                 606 N 2284   4 s0.7
nsucc                        331 N 2281   4
nsucceq                      332 N 22E1   4
nsupset                      558 N 2285   4
nsupseteq                    333 N 2289   4
nsupseteqq                   334 N 2AC6   4 stack:2283/3D,neg
nsupsetsmall                 607 N 2285   4 s0.7
ntriangleleft                335 N 22EA   4
ntrianglelefteq              336 N 22EC   4
ntriangleright               337 N 22EB   4
ntrianglerighteq             338 N 22ED   4
nu                           339 G 3BD    9
nvDash                       340 N 22AD   4
nvdash                       341 N 22AC   4
nwarrow                      342 A 2196   4
nwsearrow                    554 A 2921   4 from:2196,and:2198
odiv                         691 B 2A38   3 from:25CB,over:F7
odot                         343 B 2299   3
oiiint                       344 V 2230   0 big
oiint                        345 V 222F   0 big
oint                         346 V 222E   0 big
omega                        347 G 3C9    9
omicron                      348 G 3BF    9
ominus                       349 B 2296   3
openbracketleftbt            532 V 27EE   0 piece:bt
openbracketleftex            533 V 27EE   0 piece:ex
openbracketlefttp            534 V 27EE   0 piece:tp
openbracketrightbt           536 V 27EF   0 piece:bt
openbracketrightex           537 V 27EF   0 piece:ex
openbracketrighttp           538 V 27EF   0 piece:tp
oplus                        350 B 2295   3
oslash                       351 B 2298   3
otimes                       352 B 2297   3
overbrace                    353 F 23DE   0 var
overbracebt                  354 V 23DE   0 piece:rt
overbraceex                  355 V 23DE   0 piece:ex
overbracemid                 356 V 23DE   0 piece:md
overbracetp                  357 V 23DE   0 piece:lft
overbracket                  358 F 23B4   0 var
overbracketbt                359 V 23B4   0 piece:rt
overbracketex                360 V 23B4   0 piece:ex
overbrackettp                361 V 23B4   0 piece:lft
overparen                    362 F 23DC   0 var
overparenbt                  363 V 23DC   0 piece:rt
overparenex                  364 V 23DC   0 piece:ex
overparentp                  365 V 23DC   0 piece:lft
parallel                     366 R 2225   4
paralleleq                   630 X 22D5   4
parallelgram                 594 X 25B1   0
parallelgramL                649 X 25B1   0 s1.35
parenleftbt                  367 V 28     0 piece:bt
parenleftex                  368 V 28     0 piece:ex
parenlefttp                  369 V 28     0 piece:tp
parenrightbt                 370 V 29     0 piece:bt
parenrightex                 371 V 29     0 piece:ex
parenrighttp                 372 V 29     0 piece:tp
partial                      373 E 2202   0
pentagon                     595 X 2B20   0
pentagonL                    650 X 2B20   0 s1.35
perp                         374 R 22A5   4
perthousand                  573 X 2030   0
phi                          375 G 3D5    9
pi                           376 G 3C0    9
pitchfork                    377 R 22D4   4
plus                         378 C 2B     3
plussim                      638 B 2A26   3 stack:2B/223C*0.6
pm                           379 B B1     3
pounds                       569 X A3     0
prec                         380 R 227A   4
precapprox                   381 R 2AB7   4 stack:227A/2248
preccurlyeq                  382 R 227C   4
preceq                       383 R 2AAF   4
precnapprox                  384 N 2AB9   4 stack:227A/2248,mark:c
precneqq                     385 N 2AB5   4 stack:227A/3D,mark:c
precnsim                     386 N 22E8   4
precsim                      387 R 227E   4
prime                        388 E 2032   0
prod                         389 V 220F   0 big
proportion                   562 X 2237   4
propto                       390 R 221D   4
psi                          391 G 3C8    9
rangle                       392 E 27E9   0
rbbracket                    393 F 27E7   0 var
rbrace                       394 F 7D     0 var
rbracket                     395 F 5D     0 var
rceil                        396 F 2309   0 var
rect                         592 B 25AD   0
rectL                        647 B 25AD   0 s1.35
rectlong                     593 X 25AD   0 sx1.6
rectlongL                    648 X 25AD   0 sx1.6,s1.35
reverseDelta                 572 X 2207   0
rfloor                       397 F 230B   0 var
rharpoonup                   398 A 21C0   0 accent
rhd                          399 B 22B3   3
rho                          400 G 3C1    9
rightarrow                   401 A 2192   4
rightarrowtail               556 A 21A3   4
rightarrowtriangle           706 A 21FE   4
rightfilledspoon             701 A 29DF   4 rfill
rightharpoondown             402 A 21C1   4
rightharpoonup               403 A 21C0   4
rightleftarrows              404 A 21C4   4
rightleftharpoon             711 A 294B   4
rightleftharpoons            405 A 21CC   4
rightrightarrows             406 A 21C9   4
rightrightharpoons           709 A 2964   4 pair:21C0/21C1
rightsquigarrow              407 A 21DD   4
righttherefore               681 X 2234   0 r270
rightthreetimes              408 B 22CC   3
risingdotseq                 409 R 2253   4
root                         618 X 221A   0
ropenbracket                 535 F 27EF   0 var
rparen                       410 F 29     0 var
rtimes                       411 B 22CA   3
rvec                         412 E 20D6   0 accent
searrow                      413 A 2198   4
setminus                     414 B 2216   3
sevendots                    685 X 2058   0 cat:2058+2056
sharp                        415 E 266F   0
shortleftarrow               713 A 2190   4 sx0.7
shortleftrightarrow          714 A 2194   4 sx0.7
shortmid                     416 R 2223   4 s0.75
shortparallel                417 R 2225   4 s0.75
shortrightarrow              715 A 2192   4 sx0.7
shortrightlongleftarrows     551 A 2192   4 pair:2192/27F5
shortrightlongleftharpoons   552 A 21C0   4 pair:21C0/21BD*1.8
sigma                        418 G 3C3    9
sim                          419 R 223C   4
simeq                        420 R 2243   4
simeqq                       421 R 2245   4 src:termes-math
simgtr                       640 X 2A9E   4 stack:223C/3E
simline                      584 X 2243   0
singlequoteleftdown          621 X 201A   0
singlequoteleftup            622 X 2018   0
singlequoterightdown         623 X 2019   0 fy
sixdots                      684 X 2058   0 cat:2056+2056
slashdiv                     692 B 2215   3
slopeparallel                566 X 2AFD   4 cat:2215+2215
smallfrown                   422 E 2322   4 s0.75
smallint                     423 E 222B   0 s0.7
smallsetminus                424 B 2216   3 s0.75
smallsmile                   425 E 2323   4 s0.75
smile                        426 R 2323   4
spadesuit                    427 E 2660   0
sphericalangle               428 E 2222   0
sphericalwingangle           578 X 2222   0 fx
sqcap                        429 B 2293   3
sqcup                        430 B 2294   3
sqsubset                     431 R 228F   4
sqsubseteq                   432 R 2291   4
sqsupset                     433 R 2290   4
sqsupseteq                   434 R 2292   4
square                       435 E 25A1   0
medsquare                    590 B 25A1   0 s0.8
largesquare                  645 B 25A1   0 s1.2
sslasheq                     633 X 2AFD   4 cat:2215+2215
star                         436 B 22C6   3
subset                       437 R 2282   4
subseteq                     438 R 2286   4
subseteqq                    439 R 2AC5   4 stack:2282/3D
subsetneq                    440 N 228A   4
subsetneqq                   441 N 2ACB   4 stack:2282/3D,mark:c
subsetsmall                  657 X 2282   4 s0.7
succ                         442 R 227B   4
succapprox                   443 R 2AB8   4 stack:227B/2248
succcurlyeq                  444 R 227D   4
succeq                       445 R 2AB0   4
succnapprox                  446 N 2ABA   4 stack:227B/2248,mark:c
succneqq                     447 N 2AB6   4 stack:227B/3D,mark:c
succnsim                     448 N 22E9   4
succsim                      449 R 227F   4
sum                          450 V 2211   0 big
supset                       451 R 2283   4
supseteq                     452 R 2287   4
supseteqq                    453 R 2AC6   4 stack:2283/3D
supsetneq                    454 N 228B   4
supsetneqq                   455 N 2ACC   4 stack:2283/3D,mark:c
supsetsmall                  658 X 2283   4 s0.7
surd                         456 E 221A   0
swarrow                      457 A 2199   4
tau                          458 G 3C4    9
therefore                    459 E 2234   4
theta                        460 G 3B8    9
thickapprox                  461 R 2248   4 bold
thicksim                     462 R 223C   4 bold
tilde                        463 E 2DC    0
times                        464 B D7     3
to                           465 A 2192   4
top                          466 E 22A4   0
trapezoid                    597 X 23E2   0 draw:trapezium
trapezoidL                   652 X 23E2   0 draw:trapezium,s1.35
trapezoidleft                598 X 23E2   0 draw:trapezium,r90
trapezoidleftL               653 X 23E2   0 draw:trapezium,r90,s1.35
trapezoidright               599 X 23E2   0 draw:trapezium,r270
trapezoidrightL              654 X 23E2   0 draw:trapezium,r270,s1.35
triangle                     467 E 25B3   0
triangleb                    589 B 25B3   0 s0.8
trianglebL                   644 B 25B3   0 s1.35
triangledown                 468 E 25BF   0
triangleleft                 469 B 25C1   3
trianglelefteq               470 R 22B4   4
triangleq                    471 R 225C   4
triangleright                472 B 25B7   3
trianglerighteq              473 R 22B5   4
triangleup                   474 E 25B5   0
tripleprime                  475 E 2034   0
twoheadleftarrow             476 A 219E   4
twoheadrightarrow            477 A 21A0   4
underbrace                   478 F 23DF   0 var
underbracebt                 479 V 23DF   0 piece:rt
underbraceex                 480 V 23DF   0 piece:ex
underbracemid                481 V 23DF   0 piece:md
underbracetp                 482 V 23DF   0 piece:lft
underbracket                 483 F 23B5   0 var
underbracketbt               484 V 23B5   0 piece:rt
underbracketex               485 V 23B5   0 piece:ex
underbrackettp               486 V 23B5   0 piece:lft
underparen                   487 F 23DD   0 var
underparenbt                 488 V 23DD   0 piece:rt
underparenex                 489 V 23DD   0 piece:ex
underparentp                 490 V 23DD   0 piece:lft
unlhd                        491 B 22B4   3
unrhd                        492 B 22B5   3
uparrow                      493 A 2191   4
updownarrow                  494 A 2195   4
upharpoonleft                495 A 21BF   4
upharpoonright               496 A 21BE   4
uplus                        497 B 228E   3
upsilon                      498 G 3C5    9
upuparrows                   499 A 21C8   4
vDash                        500 R 22A8   4
varUpsilon                   673 G 3D2    9 src:termes-math,from:3A5
varepsilon                   501 G 3B5    9
varkappa                     674 G 3F0    9
varnothing                   502 E 2205   0 from:25CB,diag
varphi                       503 G 3C6    9
varpi                        504 G 3D6    9
varpropto                    505 R 221D   4 src:dejavu-math
varpsi                       675 G 3C8    9 src:termes-math
varrho                       506 G 3F1    9
varsigma                     507 G 3C2    9
varsubsetneq                 508 N 228A   4 src:termes-math
varsubsetneqq                509 N 2ACB   4 stack:2282/3D,mark:c
varsubsetneqqleft            614 N 2AC5   4 stack:2282/3D,mark:l
varsubsetneqqright           671 N 2AC5   4 stack:2282/3D,mark:r
varsubsetneqqvert            615 N 2AC5   4 stack:2282/3D,mark:v
varsupsetneq                 510 N 228B   4 src:termes-math
varsupsetneqq                511 N 2ACC   4 stack:2283/3D,mark:c
varsupsetneqqleft            616 N 2AC6   4 stack:2283/3D,mark:l
varsupsetneqqright           672 N 2AC6   4 stack:2283/3D,mark:r
varsupsetneqqvert            617 N 2AC6   4 stack:2283/3D,mark:v
vartheta                     512 G 3D1    9
vartriangle                  513 E 25B5   0
vartriangleleft              514 B 22B2   3
vartriangleright             515 B 22B3   3
vdash                        516 R 22A2   4
vdots                        517 E 22EE   0
vec                          518 A 20D7   0 accent
vee                          519 B 2228   3
veebar                       520 B 22BB   3
vert                         521 E 7C     0
vertDelta                    571 X 25B3   0 r90
vertne                       563 X 2260   4 r90
vertnequiv                   565 X 2262   4 r90
vertsphericalangle           579 X 2222   0 r90
wedge                        522 B 2227   3
widehat                      523 V 302    0 wide2
widetilde                    524 F 303    0 var
widetriangle                 525 X 25B3   0 sx2.0
widevarhat                   642 F 302    0 var
wp                           526 E 2118   0
wr                           527 B 2240   3
xi                           528 G 3BE    9
xint                         529 F 222B   0 var
zeta                         530 G 3B6    9
zzdegree                     539 X 2103   0
zzeurob                      540 X 20AC   0 bold
zzeuroc                      541 X 20AC   0 src:termes-math
"""
