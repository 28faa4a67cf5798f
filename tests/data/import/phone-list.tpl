CSV,Phone list
0,1
2,0
7,3
8,Mobile
17,4,\n,5
