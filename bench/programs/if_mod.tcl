# if/else with mod, 2*10^6 iterations
proc main {} {
  set a 0
  set b 0
  for {set i 1} {$i <= 2000000} {incr i} {
    if {$i % 3 == 0} {
      incr a
    } else {
      incr b 2
    }
  }
  puts "$a $b"
}
