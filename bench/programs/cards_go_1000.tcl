# go next 1000 times round 1000 cards, each opening with an openCard handler
proc openCard {card} {
  global opened
  incr opened
}
proc main {} {
  global opened
  set cards [list [dict create number 1]]
  for {set i 1} {$i < 1000} {incr i} {lappend cards [dict create number [expr {$i + 1}]]}
  set current [expr {[llength $cards] - 1}]
  set opened 0
  for {set i 0} {$i < 1000} {incr i} {
    set current [expr {($current + 1) % [llength $cards]}]
    openCard [lindex $cards $current]
  }
  puts "$opened [dict get [lindex $cards $current] number]"
}
