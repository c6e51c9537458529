# mark the cards where a key stored on each is a multiple of 3, of 1000 cards
proc main {} {
  set cards [list [dict create key 0 marked 0]]
  for {set i 1} {$i < 1000} {incr i} {lappend cards [dict create key [expr {($i * 7919) % 10007}] marked 0]}
  set marked {}
  foreach card $cards {
    if {[dict get $card key] % 3 == 0} {dict set card marked 1}
    lappend marked $card
  }
  set count 0
  foreach card $marked {incr count [dict get $card marked]}
  puts $count
}
