# "k" & (i mod 50000) keys counted into an array, 10^6 times, then summed
proc main {} {
  for {set i 1} {$i <= 1000000} {incr i} {incr c(k[expr {$i % 50000}])}
  set t 0
  for {set j 0} {$j <= 49999} {incr j} {incr t $c(k$j)}
  puts $t
}
