// The grammar of the TeX dialect. Bison makes the parser of the reader from
// it at build time. The rules stand in the order that numbers them: the
// number reaches the user in "Parsing err at %d.", so rules are only ever
// added at the end. Each action hands the rule to TexParser::reduce, which
// runs parser_action_<rule number>.
%define api.pure full
%define api.prefix {tex_yy}
%define api.value.type {TexValue}
%param {TexParser& p}
%expect 0

%code requires {
#include "texdialect/TexReader.h"
}

%code {
#define YYINITDEPTH 200
#define YYMAXDEPTH kTexMaxStackDepth
static int tex_yylex(TexValue* value, TexParser& p);
static void tex_yyerror(TexParser& p, const char* message);
#define TEX_ACTION(r) \
  do { \
    if (!p.reduce(r, yylen, yyvsp, yyval)) YYABORT; \
  } while (0)
}

%destructor { p.discard($$); } <>

%token T_left 257 T_right 258 T_bleft 259 T_bright 260 T_cleft 261 T_cright 262
%token T_not 263 T_midbar 264 T_cr 265 T_of 266 T_matrix 267 T_pmatrix 268
%token T_bordermatrix 269 T_operatorname 270 T_operatornamewithlimits 271 T_eqalign 272 T_binom 273 T_tbinom 274
%token T_dbinom 275 T_cases 276 T_text 277 T_mathstyle 278 FUNCTION_NAME 279 OTHER_CMD 280
%token T_frac 281 T_thickfrac 282 T_tfrac 283 T_dfrac 284 T_over 285 T_tover 286
%token T_dover 287 T_buildrel 288 T_sqrt 289 T_root 290 T_csqrt 291 T_croot 292
%token THICKNESS 293 T_above 294 T_atop 295 T_brace 296 T_choose 297 T_brack 298
%token T_def 299 T_gdef 300 LEFT_SUB 301 LEFT_SUP 302 SUB 303 SUP 304
%token T_limits 305 T_nolimits 306 BARE_LIMITS 307 BARE_NOLIMITS 308 T_mathstrut 309 T_vphantom 310
%token T_mid 311 T_parallel 312 T_cmid 313 T_cparallel 314 T_bmid 315 T_bparallel 316
%token MATH_OPEN 317 MATH_CLOSE 318 LBRACE 319 RBRACE 320 TEXT_START 321 TEXT_END 322
%token T_mathord 323 T_mathop 324 T_mathbin 325 T_mathrel 326 T_mathopen 327 T_mathclose 328
%token T_mathpunct 329 T_overbrace 330 T_underbrace 331 T_overbracket 332 T_underbracket 333 T_overparen 334
%token T_underparen 335 T_halign 336 T_noalign 337 T_eqleft 338 T_eqright 339 T_eqcenter 340
%token T_gather 341 T_eqtop 342 T_eqbase 343 T_eqbottom 344 T_font 345 FONT_CMD 346
%token T_size 347 T_rm 348 T_bf 349 T_it 350 FACE_351 351 FACE_352 352
%token T_overleftarrow 353 T_overrightarrow 354 T_overleftrightarrow 355 T_underleftarrow 356 T_underrightarrow 357 T_underleftrightarrow 358
%token T_overline 359 T_overeq 360 T_underline 361 T_undereq 362 T_sum 363 T_int 364
%token T_iint 365 T_iiint 366 T_prod 367 T_oint 368 T_oiint 369 T_oiiint 370
%token T_coprod 371 T_xint 372 T_xiint 373 T_xiiint 374 T_xoint 375 T_xoiint 376
%token T_xoiiint 377 T_bigcap 378 T_bigcup 379 T_bigsqcup 380 T_bigvee 381 T_bigwedge 382
%token T_bigodot 383 T_bigotimes 384 T_bigoplus 385 T_biguplus 386 T_hfill 388 T_0 389
%token T_1 390 T_thinspace 391 T_medspace 392 T_thickspace 393 T_space 394 T_quad 395
%token T_qquad 396 T_excl 397 T_hat 398 T_check 399 T_tilde 400 T_acute 401
%token T_grave 402 T_dot 403 T_ddot 404 T_dddot 405 T_bar 406 T_vec 407
%token T_sphat 408 T_spcheck 409 T_sptilde 410 T_spacute 411 T_spdot 412 T_spddot 413
%token T_spdddot 414 PRIMES 415 T_bprime 416 T_breve 417 T_lparen 418 T_rparen 419
%token T_lbracket 420 T_rbracket 421 T_lbrace 422 T_rbrace 423 T_slash 424 T_langle 425
%token T_rangle 426 T_vert 427 T_dvert 428 T_lfloor 429 T_rfloor 430 T_lceil 431
%token T_rceil 432 T_diag 433 T_tdiag 434 T_lopenbracket 435 T_ropenbracket 436 T_fullstyle 437
%token T_scriptstyle 438 T_scriptscriptstyle 439 T_symbolstyle 440 T_scriptsymbolstyle 441 T_longleftarrow 442 T_longrightarrow 443
%token T_longleftrightarrow 444 T_big 445 T_bigl 446 T_bigr 447 T_bigm 448 T_Big 449
%token T_Bigl 450 T_Bigr 451 T_Bigm 452 T_bigg 453 T_biggl 454 T_biggr 455
%token T_biggm 456 BIG_457 457 BIG_458 458 BIG_459 459 BIG_460 460 T_atopwithdelims 461
%token T_overwithdelims 462 T_abovewithdelims 463 T_division 464 T_widehat 465 T_widetriangle 466 T_lbbracket 467
%token T_rbbracket 468 T_rdivision 469 CHAR 479 TWOBYTE_CHAR 480 SYMBOL 481 TWOBYTE_RUN 482
%token CHAR_RUN 483 T_H 484 T_circdot 485 T_degree 486 T_spdegree 487
%token T_xiiiint 488 T_xiiiiint 489 T_xoiiiint 490 T_xoiiiiint 491 T_hphantom 492 T_overtilde 493 T_overhat 494
%token STRETCHY_DELIMITER 495

/* A labelled bracket: after \overbracket{x} (and its kin) a script is the
   label, as after \overbrace, not a script of the marked box. */
%precedence T_overbracket T_underbracket T_overparen T_underparen
%precedence SUB SUP

%start document

%%

document:
    document_open document_close                         { TEX_ACTION(1); }
  | document_open rows document_close                    { TEX_ACTION(2); }
  | document_open error document_close                   { yyerrok; yyclearin; TEX_ACTION(3); }
  ;
document_open:
    TEXT_START                                           { TEX_ACTION(4); }
  ;
document_close:
    TEXT_END                                             { TEX_ACTION(5); }
  ;
formula:
    formula_open formula_close                           { TEX_ACTION(6); }
  | formula_open rows formula_close                      { TEX_ACTION(7); }
  | formula_open error formula_close                     { yyerrok; yyclearin; TEX_ACTION(8); }
  ;
group:
    group_open group_close                               { TEX_ACTION(9); }
  | group_open rows group_close                          { TEX_ACTION(10); }
  | T_mathstyle group                                    { TEX_ACTION(11); }
  | T_text group                                         { TEX_ACTION(12); }
  | T_fullstyle group                                    { TEX_ACTION(13); }
  | T_scriptstyle group                                  { TEX_ACTION(14); }
  | T_scriptscriptstyle group                            { TEX_ACTION(15); }
  | T_symbolstyle group                                  { TEX_ACTION(16); }
  | T_scriptsymbolstyle group                            { TEX_ACTION(17); }
  | T_noalign group                                      { TEX_ACTION(18); }
  | T_eqalign group                                      { TEX_ACTION(19); }
  | T_eqleft group                                       { TEX_ACTION(20); }
  | T_eqright group                                      { TEX_ACTION(21); }
  | T_eqcenter group                                     { TEX_ACTION(22); }
  | T_gather group                                       { TEX_ACTION(23); }
  | T_eqtop group                                        { TEX_ACTION(24); }
  | T_eqbase group                                       { TEX_ACTION(25); }
  | T_eqbottom group                                     { TEX_ACTION(26); }
  | group_open error group_close                         { yyerrok; yyclearin; TEX_ACTION(27); }
  ;
formula_open:
    MATH_OPEN                                            { TEX_ACTION(28); }
  ;
formula_close:
    MATH_CLOSE                                           { TEX_ACTION(29); }
  ;
group_open:
    LBRACE                                               { TEX_ACTION(30); }
  ;
group_close:
    RBRACE                                               { TEX_ACTION(31); }
  ;
rows:
    row                                                  { TEX_ACTION(32); }
  | row_breaks row                                       { TEX_ACTION(33); }
  | rows row_breaks row                                  { TEX_ACTION(34); }
  ;
row_breaks:
    T_cr                                                 { TEX_ACTION(35); }
  | row_breaks T_cr                                      { TEX_ACTION(36); }
  ;
row:
    item                                                 { TEX_ACTION(37); }
  | row item                                             { TEX_ACTION(38); }
  ;
item:
    character                                            { TEX_ACTION(39); }
  | accented                                             { TEX_ACTION(40); }
  | big_delimiter                                        { TEX_ACTION(41); }
  | space                                                { TEX_ACTION(42); }
  | alignment_item                                       { TEX_ACTION(43); }
  | group                                                { TEX_ACTION(44); }
  | formula                                              { TEX_ACTION(45); }
  | font_switch                                          { TEX_ACTION(46); }
  | long_arrow                                           { TEX_ACTION(47); }
  | infix_operator                                       { TEX_ACTION(48); }
  | limited_operator                                     { TEX_ACTION(49); }
  | script_construct                                     { TEX_ACTION(50); }
  | structure                                            { TEX_ACTION(51); }
  ;
argument:
    group                                                { TEX_ACTION(52); }
  | character                                            { TEX_ACTION(53); }
  | accented                                             { TEX_ACTION(54); }
  | space                                                { TEX_ACTION(55); }
  | alignment_item                                       { TEX_ACTION(56); }
  | structure                                            { TEX_ACTION(57); }
  | big_delimiter                                        { TEX_ACTION(58); }
  ;
font_switch:
    FONT_CMD                                             { TEX_ACTION(59); }
  | T_size                                               { TEX_ACTION(60); }
  | T_rm                                                 { TEX_ACTION(61); }
  | T_bf                                                 { TEX_ACTION(62); }
  | T_it                                                 { TEX_ACTION(63); }
  | FACE_351                                             { TEX_ACTION(64); }
  | FACE_352                                             { TEX_ACTION(65); }
  ;
character:
    CHAR                                                 { TEX_ACTION(66); }
  | CHAR_RUN                                             { TEX_ACTION(67); }
  | TWOBYTE_CHAR                                         { TEX_ACTION(68); }
  | TWOBYTE_RUN                                          { TEX_ACTION(69); }
  | FUNCTION_NAME                                        { TEX_ACTION(70); }
  | OTHER_CMD                                            { TEX_ACTION(71); }
  | SYMBOL                                               { TEX_ACTION(72); }
  | T_mathstrut                                          { TEX_ACTION(73); }
  ;
space:
    T_excl                                               { TEX_ACTION(74); }
  | T_0                                                  { TEX_ACTION(75); }
  | T_1                                                  { TEX_ACTION(76); }
  | T_thinspace                                          { TEX_ACTION(77); }
  | T_medspace                                           { TEX_ACTION(78); }
  | T_thickspace                                         { TEX_ACTION(79); }
  | T_space                                              { TEX_ACTION(80); }
  | T_quad                                               { TEX_ACTION(81); }
  | T_qquad                                              { TEX_ACTION(82); }
  ;
long_arrow:
    T_longleftarrow                                      { TEX_ACTION(83); }
  | T_longrightarrow                                     { TEX_ACTION(84); }
  | T_longleftrightarrow                                 { TEX_ACTION(85); }
  ;
large_operator:
    T_sum                                                { TEX_ACTION(86); }
  | T_int                                                { TEX_ACTION(87); }
  | T_iint                                               { TEX_ACTION(88); }
  | T_iiint                                              { TEX_ACTION(89); }
  | T_oint                                               { TEX_ACTION(90); }
  | T_oiint                                              { TEX_ACTION(91); }
  | T_oiiint                                             { TEX_ACTION(92); }
  | T_prod                                               { TEX_ACTION(93); }
  | T_coprod                                             { TEX_ACTION(94); }
  | T_bigcap                                             { TEX_ACTION(95); }
  | T_bigcup                                             { TEX_ACTION(96); }
  | T_bigsqcup                                           { TEX_ACTION(97); }
  | T_bigvee                                             { TEX_ACTION(98); }
  | T_bigwedge                                           { TEX_ACTION(99); }
  | T_bigodot                                            { TEX_ACTION(100); }
  | T_bigotimes                                          { TEX_ACTION(101); }
  | T_bigoplus                                           { TEX_ACTION(102); }
  | T_biguplus                                           { TEX_ACTION(103); }
  | T_xint                                               { TEX_ACTION(104); }
  | T_xiint                                              { TEX_ACTION(105); }
  | T_xiiint                                             { TEX_ACTION(106); }
  | T_xoint                                              { TEX_ACTION(107); }
  | T_xoiint                                             { TEX_ACTION(108); }
  | T_xoiiint                                            { TEX_ACTION(109); }
  ;
big_delimiter:
    T_big character                                      { TEX_ACTION(110); }
  | T_Big character                                      { TEX_ACTION(111); }
  | T_bigg character                                     { TEX_ACTION(112); }
  | BIG_457 character                                    { TEX_ACTION(113); }
  | T_bigm character                                     { TEX_ACTION(114); }
  | T_Bigm character                                     { TEX_ACTION(115); }
  | T_biggm character                                    { TEX_ACTION(116); }
  | BIG_460 character                                    { TEX_ACTION(117); }
  ;
delimiter:
    T_lparen                                             { TEX_ACTION(118); }
  | T_rparen                                             { TEX_ACTION(119); }
  | T_lbracket                                           { TEX_ACTION(120); }
  | T_rbracket                                           { TEX_ACTION(121); }
  | T_lbbracket                                          { TEX_ACTION(122); }
  | T_rbbracket                                          { TEX_ACTION(123); }
  | T_lbrace                                             { TEX_ACTION(124); }
  | T_rbrace                                             { TEX_ACTION(125); }
  | T_langle                                             { TEX_ACTION(126); }
  | T_rangle                                             { TEX_ACTION(127); }
  | T_vert                                               { TEX_ACTION(128); }
  | T_dvert                                              { TEX_ACTION(129); }
  | T_lfloor                                             { TEX_ACTION(130); }
  | T_rfloor                                             { TEX_ACTION(131); }
  | T_lceil                                              { TEX_ACTION(132); }
  | T_rceil                                              { TEX_ACTION(133); }
  | T_lopenbracket                                       { TEX_ACTION(134); }
  | T_ropenbracket                                       { TEX_ACTION(135); }
  ;
alignment_item:
    '&'                                                  { TEX_ACTION(136); }
  | T_hfill                                              { TEX_ACTION(137); }
  ;
bare_limits:
    BARE_LIMITS                                          { TEX_ACTION(138); }
  | BARE_NOLIMITS                                        { TEX_ACTION(139); }
  ;
limits_switch:
    T_limits                                             { TEX_ACTION(140); }
  | T_nolimits                                           { TEX_ACTION(141); }
  ;
prefix_accent:
    T_hat                                                { TEX_ACTION(142); }
  | T_check                                              { TEX_ACTION(143); }
  | T_tilde                                              { TEX_ACTION(144); }
  | T_acute                                              { TEX_ACTION(145); }
  | T_grave                                              { TEX_ACTION(146); }
  | T_dot                                                { TEX_ACTION(147); }
  | T_ddot                                               { TEX_ACTION(148); }
  | T_dddot                                              { TEX_ACTION(149); }
  | T_bar                                                { TEX_ACTION(150); }
  | T_vec                                                { TEX_ACTION(151); }
  | T_breve                                              { TEX_ACTION(152); }
  | T_not                                                { TEX_ACTION(153); }
  | T_midbar                                             { TEX_ACTION(154); }
  | T_bprime                                             { TEX_ACTION(155); }
  ;
postfix_accent:
    T_sphat                                              { TEX_ACTION(156); }
  | T_spcheck                                            { TEX_ACTION(157); }
  | T_sptilde                                            { TEX_ACTION(158); }
  | T_spacute                                            { TEX_ACTION(159); }
  | T_spdot                                              { TEX_ACTION(160); }
  | T_spddot                                             { TEX_ACTION(161); }
  | T_spdddot                                            { TEX_ACTION(162); }
  | PRIMES                                               { TEX_ACTION(163); }
  ;
fence_left:
    T_left                                               { TEX_ACTION(164); }
  | T_bleft                                              { TEX_ACTION(165); }
  | T_cleft                                              { TEX_ACTION(166); }
  | T_bigl                                               { TEX_ACTION(167); }
  | T_Bigl                                               { TEX_ACTION(168); }
  | T_biggl                                              { TEX_ACTION(169); }
  | BIG_458                                              { TEX_ACTION(170); }
  ;
fence_right:
    T_right                                              { TEX_ACTION(171); }
  | T_bright                                             { TEX_ACTION(172); }
  | T_cright                                             { TEX_ACTION(173); }
  | T_bigr                                               { TEX_ACTION(174); }
  | T_Bigr                                               { TEX_ACTION(175); }
  | T_biggr                                              { TEX_ACTION(176); }
  | BIG_459                                              { TEX_ACTION(177); }
  ;
wide_accent:
    T_widehat                                            { TEX_ACTION(178); }
  | T_widetriangle                                       { TEX_ACTION(179); }
  ;
accent_base:
    group                                                { TEX_ACTION(180); }
  | character                                            { TEX_ACTION(181); }
  ;
accented:
    accent_base postfix_accent                           { TEX_ACTION(182); }
  | prefix_accent accent_base                            { TEX_ACTION(183); }
  ;
infix_operator:
    T_mid                                                { TEX_ACTION(184); }
  | T_parallel                                           { TEX_ACTION(185); }
  | T_bmid                                               { TEX_ACTION(186); }
  | T_bparallel                                          { TEX_ACTION(187); }
  | T_cmid                                               { TEX_ACTION(188); }
  | T_cparallel                                          { TEX_ACTION(189); }
  | T_slash                                              { TEX_ACTION(190); }
  | T_diag                                               { TEX_ACTION(191); }
  | T_tdiag                                              { TEX_ACTION(192); }
  | T_over                                               { TEX_ACTION(193); }
  | T_dover                                              { TEX_ACTION(194); }
  | T_tover                                              { TEX_ACTION(195); }
  | T_above THICKNESS                                    { TEX_ACTION(196); }
  | T_atop                                               { TEX_ACTION(197); }
  | T_brace                                              { TEX_ACTION(198); }
  | T_choose                                             { TEX_ACTION(199); }
  | T_brack                                              { TEX_ACTION(200); }
  ;
limited_operator:
    large_operator                                       { TEX_ACTION(201); }
  | large_operator SUB argument                          { TEX_ACTION(202); }
  | large_operator SUB argument SUP argument             { TEX_ACTION(203); }
  | large_operator SUP argument SUB argument             { TEX_ACTION(204); }
  | large_operator limits_switch SUB argument            { TEX_ACTION(205); }
  | large_operator limits_switch SUB argument SUP argument { TEX_ACTION(206); }
  | large_operator limits_switch SUP argument SUB argument { TEX_ACTION(207); }
  ;
script_construct:
    argument T_atopwithdelims delimiter delimiter argument { TEX_ACTION(208); }
  | argument T_overwithdelims delimiter delimiter argument { TEX_ACTION(209); }
  | argument T_abovewithdelims delimiter delimiter THICKNESS argument { TEX_ACTION(210); }
  | LEFT_SUB argument SUP argument                       { TEX_ACTION(211); }
  | LEFT_SUP argument SUB argument                       { TEX_ACTION(212); }
  | LEFT_SUB argument                                    { TEX_ACTION(213); }
  | LEFT_SUP argument                                    { TEX_ACTION(214); }
  | bare_limits SUB argument SUP argument                { TEX_ACTION(215); }
  | bare_limits SUP argument SUB argument                { TEX_ACTION(216); }
  | bare_limits SUB argument                             { TEX_ACTION(217); }
  | bare_limits SUP argument                             { TEX_ACTION(218); }
  | T_operatorname group SUB argument SUP argument       { TEX_ACTION(219); }
  | T_operatorname group SUP argument SUB argument       { TEX_ACTION(220); }
  | T_operatorname group SUP argument                    { TEX_ACTION(221); }
  | T_operatorname group SUB argument                    { TEX_ACTION(222); }
  | T_operatornamewithlimits group SUP argument SUB argument { TEX_ACTION(223); }
  | T_operatornamewithlimits group SUB argument SUP argument { TEX_ACTION(224); }
  | T_operatornamewithlimits group SUP argument          { TEX_ACTION(225); }
  | T_operatornamewithlimits group SUB argument          { TEX_ACTION(226); }
  | argument SUP argument SUB argument                   { TEX_ACTION(227); }
  | argument SUB argument SUP argument                   { TEX_ACTION(228); }
  | argument SUB argument                                { TEX_ACTION(229); }
  | argument SUP argument                                { TEX_ACTION(230); }
  | argument limits_switch SUB argument SUP argument     { TEX_ACTION(231); }
  | argument limits_switch SUP argument SUB argument     { TEX_ACTION(232); }
  | argument limits_switch SUB argument                  { TEX_ACTION(233); }
  | argument limits_switch SUP argument                  { TEX_ACTION(234); }
  | T_division argument                                  { TEX_ACTION(235); }
  | T_division argument SUP argument                     { TEX_ACTION(236); }
  | T_division argument limits_switch SUP argument       { TEX_ACTION(237); }
  | T_rdivision argument                                 { TEX_ACTION(238); }
  | T_rdivision argument SUB argument                    { TEX_ACTION(239); }
  | T_rdivision argument limits_switch SUB argument      { TEX_ACTION(240); }
  | T_mathord argument                                   { TEX_ACTION(241); }
  | T_mathop argument                                    { TEX_ACTION(242); }
  | T_mathbin argument                                   { TEX_ACTION(243); }
  | T_mathrel argument                                   { TEX_ACTION(244); }
  | T_mathopen argument                                  { TEX_ACTION(245); }
  | T_mathclose argument                                 { TEX_ACTION(246); }
  | T_mathpunct argument                                 { TEX_ACTION(247); }
  | T_mathop argument limits_switch SUP argument         { TEX_ACTION(248); }
  | T_mathop argument limits_switch SUB argument         { TEX_ACTION(249); }
  | T_mathop argument limits_switch SUB argument SUP argument { TEX_ACTION(250); }
  | T_mathop argument limits_switch SUP argument SUB argument { TEX_ACTION(251); }
  | T_mathop argument SUP argument                       { TEX_ACTION(252); }
  | T_mathop argument SUB argument                       { TEX_ACTION(253); }
  | T_mathop argument SUB argument SUP argument          { TEX_ACTION(254); }
  | T_mathop argument SUP argument SUB argument          { TEX_ACTION(255); }
  | long_arrow SUP argument SUB argument                 { TEX_ACTION(256); }
  | long_arrow SUB argument SUP argument                 { TEX_ACTION(257); }
  | long_arrow SUP argument                              { TEX_ACTION(258); }
  | long_arrow SUB argument                              { TEX_ACTION(259); }
  | long_arrow limits_switch SUP argument SUB argument   { TEX_ACTION(260); }
  | long_arrow limits_switch SUB argument SUP argument   { TEX_ACTION(261); }
  | long_arrow limits_switch SUP argument                { TEX_ACTION(262); }
  | long_arrow limits_switch SUB argument                { TEX_ACTION(263); }
  | T_overbrace argument                                 { TEX_ACTION(264); }
  | T_overbrace argument SUP argument                    { TEX_ACTION(265); }
  | T_underbrace argument                                { TEX_ACTION(266); }
  | T_underbrace argument SUB argument                   { TEX_ACTION(267); }
  | wide_accent argument                                 { TEX_ACTION(268); }
  ;
structure:
    T_binom argument argument                            { TEX_ACTION(269); }
  | T_tbinom argument argument                           { TEX_ACTION(270); }
  | T_dbinom argument argument                           { TEX_ACTION(271); }
  | T_sqrt argument                                      { TEX_ACTION(272); }
  | T_root row T_of argument                             { TEX_ACTION(273); }
  | T_csqrt argument                                     { TEX_ACTION(274); }
  | T_croot row T_of argument                            { TEX_ACTION(275); }
  | fence_left delimiter row fence_right delimiter       { TEX_ACTION(276); }
  | fence_left T_dot row fence_right delimiter           { TEX_ACTION(277); }
  | fence_left delimiter row fence_right T_dot           { TEX_ACTION(278); }
  | T_cases group                                        { TEX_ACTION(279); }
  | T_frac argument argument                             { TEX_ACTION(280); }
  | T_thickfrac argument argument                        { TEX_ACTION(281); }
  | T_dfrac argument argument                            { TEX_ACTION(282); }
  | T_tfrac argument argument                            { TEX_ACTION(283); }
  | T_overleftarrow argument                             { TEX_ACTION(284); }
  | T_overrightarrow argument                            { TEX_ACTION(285); }
  | T_overleftrightarrow argument                        { TEX_ACTION(286); }
  | T_underleftarrow argument                            { TEX_ACTION(287); }
  | T_underrightarrow argument                           { TEX_ACTION(288); }
  | T_underleftrightarrow argument                       { TEX_ACTION(289); }
  | T_overline argument                                  { TEX_ACTION(290); }
  | T_overeq argument                                    { TEX_ACTION(291); }
  | T_underline argument                                 { TEX_ACTION(292); }
  | T_undereq argument                                   { TEX_ACTION(293); }
  | T_overbracket argument                               { TEX_ACTION(294); }
  | T_underbracket argument                              { TEX_ACTION(295); }
  | T_overparen argument                                 { TEX_ACTION(296); }
  | T_underparen argument                                { TEX_ACTION(297); }
  | T_buildrel argument T_over argument                  { TEX_ACTION(298); }
  | T_vphantom argument                                  { TEX_ACTION(299); }
  | T_matrix group                                       { TEX_ACTION(300); }
  | T_pmatrix group                                      { TEX_ACTION(301); }
  | T_bordermatrix group                                 { TEX_ACTION(302); }
  ;

/* Rules added after the first 303: the accent commands the writer writes
   that had no rule of their own. */
postfix_accent:
    T_spdegree                                           { TEX_ACTION(303); }
  ;
prefix_accent:
    T_H                                                  { TEX_ACTION(304); }
  | T_circdot                                            { TEX_ACTION(305); }
  ;
/* The integrals of four and five signs, the horizontal phantom and the
   stretchy tilde and hat, which the writer writes. */
large_operator:
    T_xiiiint                                            { TEX_ACTION(306); }
  | T_xiiiiint                                           { TEX_ACTION(307); }
  | T_xoiiiint                                           { TEX_ACTION(308); }
  | T_xoiiiiint                                          { TEX_ACTION(309); }
  ;
structure:
    T_hphantom argument                                  { TEX_ACTION(310); }
  | T_overtilde argument                                 { TEX_ACTION(311); }
  | T_overhat argument                                   { TEX_ACTION(312); }
  ;
/* The brackets and parentheses with a label, which the writer writes as the
   brace's form. */
script_construct:
    T_overbracket argument SUP argument                  { TEX_ACTION(313); }
  | T_underbracket argument SUB argument                 { TEX_ACTION(314); }
  | T_overparen argument SUP argument                    { TEX_ACTION(315); }
  | T_underparen argument SUB argument                   { TEX_ACTION(316); }
  ;
/* The slashes and vertical arrows of plain TeX after \left and \right. */
delimiter:
    STRETCHY_DELIMITER                                   { TEX_ACTION(317); }
  ;

%%

static int tex_yylex(TexValue* value, TexParser& p) {
  const int token = p.next_token(*value);
  return token < 0 ? 0 : token;
}

static void tex_yyerror(TexParser& p, const char* message) {
  p.C1_yyerror(message);
}

const int kTexRuleCount = YYNRULES;
