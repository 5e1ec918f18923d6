; the notations of other machines and tools
*=$3000
	!8 $18,$3c
	defb #7E,#FF
	!byte %..##...., %#######.
10 DATA 24,&3C,B00011000,0b111
