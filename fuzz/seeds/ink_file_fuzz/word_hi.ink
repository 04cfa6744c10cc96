# The word "hi" written on one line, for sentence recognition.
# inkrec-cli: --lang 0:0x8 --sentence --cands 3 --area 0,0,200,100
20,20 20,35 20,50 20,65 20,80
20,55 26,48 33,46 39,50 41,60 41,70 41,80
60,50 60,60 60,70 60,80
60,32 61,33
