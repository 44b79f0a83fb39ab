<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>격식 있는 이메일</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>비즈니스 서신 형식</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>캐주얼 채팅</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>편안한 구어체</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>글머리 메모</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>요점을 목록으로 정리</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI 코딩 도우미에게 지시</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>영어로 번역</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>자연스럽고 매끄러운 영어 번역</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>인명</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>브랜드 / 제품</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>고객 / 거래처</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>기술 / 전문</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>장소</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>프로젝트</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>준비됨</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>녹음 중…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>입력 중…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>처리 중…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>오류: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>무음 입력</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>열기 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>종료 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>업데이트 확인…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 단축키 일시 사용 불가: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — 해결하기</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ 단축키 일시 사용 불가: “</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>”이(가) 보안 입력을 점유 중입니다. 종료 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ 단축키 일시 사용 불가: 백그라운드 앱이 보안 입력을 점유 중입니다. 브라우저를 종료한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>마이크</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>녹음에 필요</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>손쉬운 사용</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>단축키와 텍스트 입력에 필요</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>화면 기록</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>화면 컨텍스트에 필요</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>일부 권한이 허용되지 않았습니다</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>설정 열기</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>지난 1년간 %1자</translation>
    </message>
    <message>
        <source>字</source>
        <translation>자</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>사용 없음</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>로그인하지 않음</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>로그인됨</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo 사용자</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>로그인 상태를 관리합니다</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 다운로드 중…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>새 버전 다운로드 중…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 다시 시작하여 v%1(으)로 업데이트</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 다시 시작하여 업데이트 완료</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>다시 시작하는 중…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>업데이트 확인 중…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>업데이트 준비 완료</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1이(가) 준비되었습니다. 다시 시작하면 업데이트가 완료됩니다.</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>설치가 완료되지 않았습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>업데이트 다운로드 중</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>업데이트 준비 중…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1을(를) 설치할 준비가 되었습니다. 다시 시작하면 완료됩니다.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>최신 버전입니다</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2은(는) 최신 버전입니다.</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>업데이트를 확인할 수 없음</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>업데이트를 완료할 수 없음</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>새 버전 v%1 준비 완료</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>새 버전 준비 완료</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>다운로드가 끝나면 자리를 비운 동안 자동으로 다시 시작합니다</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>다시 시작하면 업데이트가 완료됩니다. 몇 초면 됩니다</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>지금 다시 시작</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>새 버전을 사용할 수 있습니다</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>업데이트 준비 중⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>새 버전이 준비되었습니다. 다시 시작하면 업데이트가 완료됩니다</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>버전 %1은(는) 더 이상 지원되지 않습니다. Murvo Voice를 계속 사용하려면 %2(으)로 업데이트하세요.</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>사용자</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>로그인 / 가입</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>단축키 보호</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>보안 입력 경고</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>알림 설정</translation>
    </message>
    <message>
        <source>其他 App（如 1Password）佔用安全鍵盤輸入導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在 menu bar 顯示紅點警示。</source>
        <translation>다른 앱(예: 1Password)이 보안 키보드 입력을 점유해 단축키가 잠시 작동하지 않으면 Murvo Voice가 즉시 알려 주고 메뉴 막대에 빨간 점을 표시합니다.</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：通知設定中將 Murvo Voice 的提示樣式改為「持續」</source>
        <translation>경고를 직접 닫을 때까지 유지하려면: 알림 설정에서 Murvo Voice의 알림 스타일을 '지속'으로 바꾸세요</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>단축키 기록</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>한 번 눌러 시작하고 다시 눌러 끝내기, 또는 누른 채 말하고 떼면 텍스트가 입력됩니다</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>기록 중⋯</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>자동 감지</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>권한 허용</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>익명 사용 데이터 보내기</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>기본적으로 켜져 있습니다. 실행 시와 하루 약 한 번, 임의의 기기 코드와 앱 버전을 </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation>에 보냅니다. 설치 수 집계에만 쓰이며 계정, 사용량, 받아쓰기 내용은 포함하지 않습니다. 언제든지 끌 수 있습니다.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>단축키, 마이크, 음성 입력 방식을 조정합니다</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>키</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>녹음 중 모드 전환 키</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>숫자 키 1–9와 함께 누르면 해당 모드로, A 키와 함께 누르면 자동 매칭으로 돌아갑니다</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>언어 및 입력</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>인식 언어</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>음성 인식과 텍스트 다듬기에 영향을 줍니다</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>음성 입력에 사용할 마이크를 선택합니다</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>화면 컨텍스트</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>녹음 중 화면의 텍스트를 읽어 AI가 무엇에 관한 이야기인지 이해하도록 돕습니다</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>마이크 대기</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>단축키를 누르기 전의 소리도 담아 첫 단어를 놓치지 않습니다</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。待命時 Menu Bar 會一直顯示橘色麥克風圖示；聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>단축키를 누르기 전의 소리도 담기므로 첫 단어가 잘리지 않습니다. 대기 중에는 메뉴 막대에 주황색 마이크 아이콘이 계속 표시되며, 소리는 메모리에 최근 1초만 임시로 보관되고 저장되거나 업로드되지 않습니다. 블루투스 헤드셋에서는 대기하지 않아 음악이 저음질 모노로 바뀌지 않습니다.</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>효과음</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>음성 입력을 시작하고 끝낼 때 알림음을 재생합니다</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>음성 입력 중 시스템 음량</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>테마</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>녹음 캡슐</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>마이크 이름 항상 표시</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>녹음 중 캡슐 위에 현재 마이크를 항상 표시합니다</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>모드 이름 항상 표시</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>녹음 중 캡슐 위에 현재 모드를 항상 표시하며 클릭해 전환할 수 있습니다</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>시스템</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>로그인 시 실행</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>로그인 후 Murvo Voice를 백그라운드에서 자동으로 실행합니다</translation>
    </message>
    <message>
        <source>在 Dock 顯示</source>
        <translation>Dock에 표시</translation>
    </message>
    <message>
        <source>關閉時 Murvo Voice 僅顯示在選單列</source>
        <translation>끄면 Murvo Voice가 메뉴 막대에만 표시됩니다</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>기록</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>녹음을 기록에 저장</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>기록에서 녹음을 재생하고 다시 인식할 수 있습니다. 건당 약 2-3 MB</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>기록 보관 기간</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>기간이 지난 기록과 녹음 파일은 실행 시 자동으로 삭제됩니다</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1일</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>권한</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>손쉬운 사용 (텍스트 삽입)</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>화면 기록 (화면 컨텍스트)</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>보조 키 없음</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>알림이 꺼져 있어 즉시 경고를 받을 수 없습니다</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>다른 앱이 보안 입력을 점유해 단축키가 작동하지 않으면 즉시 알려 줍니다</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>조정 안 함</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>원래 음량을 유지합니다</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>음량 낮추기</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>녹음 중 음량을 낮추고 끝나면 되돌립니다</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>음소거</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>녹음 중 음소거하고 끝나면 되돌립니다</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>라이트</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>다크</translation>
    </message>
</context>
</TS>
