# The Chinese character shi (ten): a horizontal stroke, then a vertical one.
# inkrec-cli: --lang 104 --cands 5
15,48 30,48 45,47 60,47 75,46 86,46
50,14 50,30 50,46 50,62 50,78 50,90
