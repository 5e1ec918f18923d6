; 2 glyphs of 8 x 8 pixels, 8 bytes each, codes 0 to 1 (first code 0)
charset_glyphs:
	defb $7e,$81,$a5,$81,$bd,$99,$81,$7e ; code 0
	defb $7e,$ff,$db,$ff,$c3,$e7,$ff,$7e ; code 1
